/*
 * Writes and reads the project file in one fixed order (signature, then the zero-padded ROM path
 * field, then the engine's label block), so ReadProjectFile takes in exactly what WriteProjectFile
 * puts out.
 */
#include "project/project_file.h"

#include <cstring>

#include "common/atomic_file.h"

namespace corvedit {

bool WriteProjectFile(std::FILE* file, const std::string& romPath, const LabelBlockIo& labels) {
  if (romPath.size() >= kRomPathField) return false;
  char field[kRomPathField] = {};
  std::memcpy(field, romPath.data(), romPath.size());
  return WriteAll(file, ProjectMagic, kProjectMagicSize) && WriteAll(file, field, kRomPathField) &&
         labels.Save(file) == 0;
}

bool ReadProjectFile(std::FILE* file, std::string* romPath, const LabelBlockIo& labels) {
  char magic[kProjectMagicSize];
  // One byte past the field stays zero, so a path filling all 260 bytes still ends as a string.
  char field[kRomPathField + 1] = {};
  const bool valid = std::fread(magic, 1, kProjectMagicSize, file) == kProjectMagicSize &&
                     std::memcmp(magic, ProjectMagic, kProjectMagicSize) == 0 &&
                     std::fread(field, 1, kRomPathField, file) == kRomPathField && labels.Load(file) == 0;
  if (valid) *romPath = field;
  return valid;
}

}  // namespace corvedit
