// Opening a file that holds the user's data (a ROM or a project file) for reading.
#pragma once

#include <cstdio>
#include <string>

namespace corvedit {

// Opens `path` for reading in binary mode. Only a plain file (or a link to one) is a ROM or
// project file: the C library would open a folder and fail at the first read, and a device
// such as /dev/zero would never end. Returns nullptr when the file is not one or cannot be
// opened; `why`, when given, then receives the reason ("Is a directory", "Not a regular
// file", or the system's text for the error).
std::FILE* OpenForReading(const std::string& path, std::string* why = nullptr);

}  // namespace corvedit
