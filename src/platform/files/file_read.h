// Reading a file whole, and trying whether one can be made, where the system's own calls
// differ (posix/ and windows/ each have theirs).
#pragma once
#include <string>

// The bytes of the file at PATH into *bytes: 0 when read, else why not as an errno value
// (ENOENT: there is none). Only a plain file is read: a folder is EISDIR, a pipe or a
// device (which could block or never end) EINVAL.
int file_read_regular(const std::string& path, std::string* bytes);

// Whether a new file can be made at PATH: it is made and taken away again. 0 when it could,
// else why not as an errno value (EEXIST: something of that name is there already).
int file_try_create(const std::string& path);
