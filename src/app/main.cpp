// TORQUAN WORM DIMENSION: the entry point.
#include "app/launch.h"

int main(int argc, char** argv) {
  return tq_main(argc, argv);
}
