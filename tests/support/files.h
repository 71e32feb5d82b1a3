// Small things the tests that make files and run the built programs share, written once
// for both systems: the suite runs on Linux and, cross-built, on Windows (under Wine).
#pragma once
#include <stdlib.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace test_files {

// The whole file, or "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new, empty folder under the system's temporary folder, named PREFIX and a random tail:
// tests run side by side (ctest starts one process per test) never share one. Its path with
// forward slashes, so tests may add "/name" to it on either system.
inline std::string temp_folder(const std::string& prefix) {
  static std::mt19937_64 tail{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path dir = base / (prefix + std::to_string(tail() % 1000000000));
    std::error_code error;
    if (std::filesystem::create_directory(dir, error)) return dir.generic_string();
    if (error)
      throw std::filesystem::filesystem_error("cannot make a temporary folder", dir, error);
  }
}

// Sets or clears a variable of the process's environment.
inline void set_env(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}
inline void unset_env(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");  // an empty value takes the variable away on Windows
#else
  unsetenv(name);
#endif
}

// S as one word for the command line, whatever it holds (Windows: any path, which never
// holds a double quote).
inline std::string shell_quote(const std::string& s) {
#ifdef _WIN32
  return "\"" + s + "\"";
#else
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
#endif
}

// The start of a command that runs the rest of it in folder DIR.
inline std::string in_folder(const std::string& dir) {
#ifdef _WIN32
  return "cd /d " + shell_quote(dir) + " && ";
#else
  return "cd " + shell_quote(dir) + " && ";
#endif
}

// Where output is thrown away.
#ifdef _WIN32
constexpr const char* null_device = "NUL";
#else
constexpr const char* null_device = "/dev/null";
#endif

// Runs COMMAND through the system's command interpreter (sh, or cmd on Windows); returns
// the exit status, or -1 when it did not run or did not exit (a signal).
inline int run_command(const std::string& command) {
#ifdef _WIN32
  // cmd /c takes away the first and the last quote of a line that starts with one: the
  // whole line is quoted once more so that the quotes of the first word stay.
  return system(("\"" + command + "\"").c_str());
#else
  const int status = system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace test_files
