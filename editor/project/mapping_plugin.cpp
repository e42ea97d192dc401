/*
 * Finds, checks and installs a mapping library named after the map mode byte, using the platform's
 * dynamic loader. Load first unloads any library it holds, then opens the file and requires
 * ordinal 1 to return kPluginIdentification. It then passes ordinals 2 and 3 to the engine and
 * keeps the handle until Unload. Unload detaches the engine's conversions before closing the
 * library. On Windows ordinals are export ordinals; elsewhere each maps to an exported name.
 */
#include "project/mapping_plugin.h"

#include <cstdio>

#include "corvo.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace corvedit {
namespace {

using IdentifyFn = uint32_t (*)();

void* OpenLibrary(const std::string& path) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* Ordinal(void* library, int n) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(n)));
#else
  // ELF has no ordinals: ordinal n is the exported name corvo_map_ordinal_n.
  std::string name = "corvo_map_ordinal_" + std::to_string(n);
  return dlsym(library, name.c_str());
#endif
}

void CloseLibrary(void* library) {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(library));
#else
  dlclose(library);
#endif
}

}  // namespace

std::string MappingPluginPath(const std::string& startupDir, uint8_t mapMode) {
  char name[16];
  // Map mode 0x21 gives "map21", and 0x0A gives "map0A": two upper-case digits.
  std::snprintf(name, sizeof name, "map%.2X", static_cast<unsigned>(mapMode));
  return startupDir + "/" + name + kLibrarySuffix;
}

bool MappingPlugin::Load(const std::string& startupDir, uint8_t mapMode, Host& host, Owner owner) {
  Unload();
  void* library = OpenLibrary(MappingPluginPath(startupDir, mapMode));
  // A missing or unloadable file shows no message and returns false.
  if (!library) return false;

  auto identify = reinterpret_cast<IdentifyFn>(Ordinal(library, 1));
  if (!identify || identify() != kPluginIdentification) {
    host.Message(owner, "Invalid mapping dll.", "Warning");
    CloseLibrary(library);
    return false;
  }
  MapAddressConversionDllFunction(reinterpret_cast<CorvoConvertFn>(Ordinal(library, 2)),
                                  reinterpret_cast<CorvoConvertFn>(Ordinal(library, 3)));
  m_library = library;
  return true;
}

void MappingPlugin::Unload() {
  if (!m_library) return;
  // The engine must not keep pointers into a library that is gone.
  UnMapAddressConversionDllFunction();
  CloseLibrary(m_library);
  m_library = nullptr;
}

}  // namespace corvedit
