// The engine's one fatal error: an allocation that fails. The editor installs a handler
// that shows a message box; either way the process ends with exit code 1.
#include <cstdio>
#include <cstdlib>

#include "corvo.h"
#include "engine.h"

namespace corvo {
namespace {

void WriteToStderr(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

CorvoFatalHandler fatalHandler = WriteToStderr;

}  // namespace

void OutOfMemory() {
  fatalHandler("Out of memory.", "Error");
  std::exit(1);
}

void* AllocZeroed(std::size_t bytes) {
  void* block = std::calloc(bytes, 1);
  if (!block) OutOfMemory();
  return block;
}

}  // namespace corvo

CORVO_API void set_fatal_error_handler(CorvoFatalHandler handler) {
  corvo::fatalHandler = handler ? handler : corvo::WriteToStderr;
}
