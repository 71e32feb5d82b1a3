/*
 * Reads a whole regular file into a string, returning 0 or an errno value, and checks that a file
 * can be created at a path without leaving one behind.
 */
#include "platform/files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int file_read_regular(const std::string& path, std::string* bytes) {
  bytes->clear();  // nothing of an earlier read is handed back on a failure, as on Windows
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat then turns it away with
  // EINVAL.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  char buffer[65536];
  while (error == 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes->append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  close(fd);
  return error;
}

int file_try_create(const std::string& path) {
  // O_EXCL fails with EEXIST on an existing path, so nothing is overwritten.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  close(fd);
  unlink(path.c_str());
  return 0;
}
