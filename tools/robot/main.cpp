// tqrobot: tq with the robot at the keys. The robot's options are taken off the command
// line, its step hook installed, and the rest is tq's own main.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/launch.h"
#include "platform/host.h"
#include "robot.h"

namespace {

bool has(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

// A headless run ends when its script does, and no script at all ends it at once. The
// robot's run is to last until the robot closes it: it gets a script that only waits
// (over four months of virtual time), handed over as an anonymous file.
std::string endless_script() {
  const int fd = memfd_create("tqrobot-script", 0);
  if (fd < 0) return "";
  const char text[] = "# the robot closes the run\nwait 999999999\nwait 999999999\n";
  if (write(fd, text, sizeof text - 1) != static_cast<ssize_t>(sizeof text - 1)) {
    close(fd);
    return "";
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (has(argc, argv, "--help")) robot_usage();
  if (!robot_options_take(&argc, argv, &robot.options)) return 2;
  std::vector<char*> args(argv, argv + argc);
  std::string script;
  if (has(argc, argv, "-headless") && !has(argc, argv, "-script")) {
    script = endless_script();
    if (script.empty()) {
      std::perror("tqrobot: the waiting script");
      return 1;
    }
    args.push_back(const_cast<char*>("-script"));
    args.push_back(script.data());
  }
  args.push_back(nullptr);
  host_set_step_hook(robot_step);
  return tq_main(static_cast<int>(args.size()) - 1, args.data());
}
