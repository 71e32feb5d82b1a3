// Writing a whole file so that it is never seen half-written: the new bytes go to a
// temporary file beside the old one, reach the disk, and only then take its name.
#pragma once
#include <cstddef>
#include <string>

// Writes SIZE bytes to PATH. A file already there keeps its permissions in the new one.
// False with errno set when it could not be written; the old file (if any) is then left as
// it was and no temporary file stays behind (unless only the final sync of the folder
// failed: the new file is then in place but may not survive a power loss).
bool file_write_atomic(const std::string& path, const void* data, size_t size);

// Called with the path after every file written in full (the browser's host keeps such
// files in the page's storage).
void file_write_set_hook(void (*written)(const std::string& path));

// What each system's file_write_atomic calls once the file is in place.
void file_written(const std::string& path);
