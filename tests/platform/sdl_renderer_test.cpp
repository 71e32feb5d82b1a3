// Which OpenGL implementations count as drawn by the processor, for the choice of the
// window's renderer.
#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlRenderer, OnlyRasterizersOnTheProcessorCountAsSoftware) {
  struct Case {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gl_renderer_is_software(c.name), c.software) << (c.name ? c.name : "(none)");
}

}  // namespace
