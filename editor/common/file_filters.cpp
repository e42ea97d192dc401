#include "common/file_filters.h"

namespace corvedit {

std::string QtFilterString(const std::vector<FileFilter>& filters) {
  std::string out;
  for (const FileFilter& filter : filters) {
    std::string name = filter.name;
    std::string shown = "(" + filter.pattern + ")";
    if (name.size() >= shown.size() && name.compare(name.size() - shown.size(), shown.size(), shown) == 0)
      name.erase(name.size() - shown.size());
    while (!name.empty() && name.back() == ' ') name.pop_back();

    std::string patterns;
    size_t start = 0;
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

}  // namespace corvedit
