/*
 * Pins rnd's sequence and its seed from seed 1, and checks that rnd(n) stays below n, with rnd(0)
 * and rnd(1) both giving 0.
 */
#include "shell/rnd.h"

#include <gtest/gtest.h>

TEST(Rnd, FromSeedOneGivesTheKnownSequence) {
  rnd_seed = 1;
  EXPECT_EQ(rnd(1000), 256u);
  EXPECT_EQ(rnd_seed, 1103527590u);
  EXPECT_EQ(rnd(1000), 587u);
  EXPECT_EQ(rnd_seed, 2524885223u);
}

TEST(Rnd, StaysBelowItsBoundAndOneAndZeroGiveZero) {
  rnd_seed = 12345;
  for (int i = 0; i < 10000; i++) {
    EXPECT_EQ(rnd(1), 0u);
    EXPECT_EQ(rnd(0), 0u);
    EXPECT_LT(rnd(65535), 65535u);
    EXPECT_LT(rnd(7), 7u);
  }
}
