// The null and the full device for tests of writes. The superuser may replace a device node,
// so a test run as the superuser gets nodes of its own in its folder (a writer that wrongly
// replaced one then harms nothing of the system); others use the system's.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace corvedit::testing {

// "null" or "full": the path of a character device that discards, or refuses as full,
// every byte written.
inline std::string DeviceNode(const std::filesystem::path& dir, const std::string& name) {
  const std::string system = "/dev/" + name;
  if (geteuid() != 0) return system;
  const std::string own = (dir / ("dev-" + name)).string();
  if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, name == "full" ? 7 : 3)) != 0) return system;
  return own;
}

}  // namespace corvedit::testing
