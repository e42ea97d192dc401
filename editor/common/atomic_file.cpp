#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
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

bool ReplaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  // std::rename does not replace an existing file on Windows.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

bool WriteAll(std::FILE* file, const void* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  std::string target = path;
#if !defined(_WIN32)
  // Through a symbolic link the file it names is replaced, not the link. A file the user may
  // not write is refused, as writing it in place would be: renaming over it would succeed.
  if (char* real = realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
    if (access(target.c_str(), W_OK) != 0) return false;
  }
#endif
  std::string tempPath;
  std::FILE* file = CreateTemporary(target, tempPath);
  if (!file) return false;

  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
#if !defined(_WIN32)
  ok = ok && fsync(fileno(file)) == 0;
  // The replacement keeps the permissions of the file it replaces.
  struct stat old;
  if (ok && stat(target.c_str(), &old) == 0) fchmod(fileno(file), old.st_mode & 07777);
#endif
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = ReplaceFile(tempPath, target);
  if (!ok) std::remove(tempPath.c_str());
  return ok;
}

}  // namespace corvedit
