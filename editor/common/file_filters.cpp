/*
 * Turns FileFilter lists into Qt's filter text, picks and adds each FileKind's default extension,
 * and decides which folders a file dialog may start in. FolderToRemember keeps the parent folder
 * of a used path only when FolderSafeToList accepts it, else returns an empty string.
 */
#include "common/file_filters.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace corvedit {

std::string QtFilterString(const std::vector<FileFilter>& filters) {
  std::string out;
  for (const FileFilter& filter : filters) {
    std::string name = filter.name;
    std::string shown = "(" + filter.pattern + ")";
    // A name ending in its own pattern list is cut back, e.g. "SNES Rom (*.smc;*.fig;*.swc)"
    // becomes "SNES Rom", and the blank-separated list is appended afresh.
    if (name.size() >= shown.size() && name.compare(name.size() - shown.size(), shown.size(), shown) == 0)
      name.erase(name.size() - shown.size());
    while (!name.empty() && name.back() == ' ') name.pop_back();

    std::string patterns;
    size_t start = 0;
    // The <= lets an empty or ";"-ended pattern yield a final empty piece, which is skipped
    // instead of adding a stray blank.
    while (start <= filter.pattern.size()) {
      size_t end = filter.pattern.find(';', start);
      if (end == std::string::npos) end = filter.pattern.size();
      std::string one = filter.pattern.substr(start, end - start);
      if (one == "*.*") one = "*";
      if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + one;
      start = end + 1;
    }
    if (!out.empty()) out += ";;";
    out += name + " (" + patterns + ")";
  }
  return out;
}

std::string DefaultSuffix(FileKind kind) {
  switch (kind) {
    case FileKind::Project:
      return ".cvj";
    case FileKind::Dump:
      return ".txt";
    case FileKind::Labels:
      return ".lbl";
    case FileKind::Rom:
    case FileKind::Source:
      break;
  }
  return "";
}

std::string WithDefaultSuffix(const std::string& path, FileKind kind) {
  const std::string suffix = DefaultSuffix(kind);
  const size_t cut = path.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  // Only a dot after the first character counts, so ".cfg" saved as a Project becomes ".cfg.cvj"
  // while "a.b" stays as it is.
  if (suffix.empty() || name.empty() || name.find('.', 1) != std::string::npos) return path;
  return path + suffix;
}

bool FolderSafeToList(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(folder, error);
  // canonical resolves links and "..", so the /proc, /sys and /dev prefix checks see the real
  // path; a missing folder fails here.
  if (error || !std::filesystem::is_directory(std::filesystem::status(real, error)) || error) return false;
  for (const char* system : {"/proc", "/sys", "/dev"}) {
    const std::string text = real.string();
    const size_t length = std::strlen(system);
    if (text.compare(0, length, system) == 0 && (text.size() == length || text[length] == '/')) return false;
  }
#if !defined(_WIN32)
  if (::access(real.c_str(), R_OK | X_OK) != 0) return false;
#endif
  return true;
}

std::string FolderToRemember(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return !folder.empty() && FolderSafeToList(folder) ? folder : std::string();
}

}  // namespace corvedit
