// The optional address-mapping plug-in: a library in the program's own directory named after
// the ROM's map mode byte, whose conversions replace the engine's while a project is open.
#pragma once

#include <cstdint>
#include <string>

#include "common/host.h"

namespace corvedit {

// The platform's suffix of dynamic libraries.
#if defined(_WIN32)
inline constexpr const char* kLibrarySuffix = ".dll";
#elif defined(__APPLE__)
inline constexpr const char* kLibrarySuffix = ".dylib";
#else
inline constexpr const char* kLibrarySuffix = ".so";
#endif

// The identification a plug-in's ordinal 1 must return, compared as a whole 32-bit value.
inline constexpr uint32_t kPluginIdentification = 0xBEEF;

// "<startupDir>/map" + the map mode as two upper-case hex digits + the library suffix.
std::string MappingPluginPath(const std::string& startupDir, uint8_t mapMode);

class MappingPlugin {
 public:
  MappingPlugin() = default;
  MappingPlugin(const MappingPlugin&) = delete;
  MappingPlugin& operator=(const MappingPlugin&) = delete;
  ~MappingPlugin() { Unload(); }

  // Loads the plug-in for `mapMode` by its absolute path. No file: nothing happens. A library
  // whose ordinal 1 is missing or does not return 0xBEEF is refused with "Invalid mapping
  // dll." / "Warning" and unloaded. Otherwise ordinals 2 and 3 (either may be missing) are
  // handed to the engine and the library stays loaded. Returns true when it was accepted.
  bool Load(const std::string& startupDir, uint8_t mapMode, Host& host, Owner owner);

  // Puts the engine back to its own conversion and unloads the library, if one is loaded.
  void Unload();

  bool Loaded() const { return m_library != nullptr; }

 private:
  void* m_library = nullptr;
};

}  // namespace corvedit
