/*
 * Opens user data files for binary reading, refusing existing paths that are folders or devices
 * before fopen is tried.
 */
#include "common/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace corvedit {

std::FILE* OpenForReading(const std::string& path, std::string* why) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A missing path is not refused here: fopen then fails and strerror supplies the reason.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (why) *why = std::filesystem::is_directory(status) ? "Is a directory" : "Not a regular file";
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file && why) *why = std::strerror(errno);
  return file;
}

}  // namespace corvedit
