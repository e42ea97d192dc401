#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvedit {
namespace {

// Opens a temporary file beside `path` that did not exist before ("x": exclusive create).
std::FILE* CreateTemporary(const std::string& path, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".save" + std::to_string(attempt);
    if (std::FILE* file = std::fopen(tempPath.c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  std::string tempPath;
  std::FILE* file = CreateTemporary(path, tempPath);
  if (!file) return false;

  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
#if !defined(_WIN32)
  ok = ok && fsync(fileno(file)) == 0;
  // The replacement keeps the permissions of the file it replaces.
  struct stat old;
  if (ok && stat(path.c_str(), &old) == 0) fchmod(fileno(file), old.st_mode & 07777);
#endif
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(tempPath.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tempPath.c_str());
  return ok;
}

}  // namespace corvedit
