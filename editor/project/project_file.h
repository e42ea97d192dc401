// The project file: a 35-byte signature, the ROM path in a 260-byte field and the engine's
// label block.
#pragma once

#include <cstdio>
#include <string>

#include "corvo.h"

namespace corvedit {

// "SNES Corvidforgeworks Project File" and the byte 0x1A, without a terminating zero.
inline constexpr char ProjectMagic[] = "SNES Corvidforgeworks Project File\x1A";
inline constexpr int kProjectMagicSize = 35;
inline constexpr int kRomPathField = 260;
inline constexpr int kLabelBlockOffset = kProjectMagicSize + kRomPathField;

// The label block of the project file; the engine's SaveLabel and LoadLabel.
struct LabelBlockIo {
  int (*Save)(std::FILE*) = SaveLabel;
  int (*Load)(std::FILE*) = LoadLabel;
};

// The project file's contents: the magic, the ROM path in its 260-byte field (zero-filled)
// and the label block. False when the path does not fit the field or a write fails.
bool WriteProjectFile(std::FILE* file, const std::string& romPath, const LabelBlockIo& labels = {});
// Reads what WriteProjectFile writes: the magic, the ROM path up to the first zero of its
// field (all 260 bytes when there is none) and the label block. False, with `romPath` left
// alone, when the file is too short for the magic and the field, the magic differs, or the
// label block is refused (the engine then keeps its labels as they were).
bool ReadProjectFile(std::FILE* file, std::string* romPath, const LabelBlockIo& labels = {});

}  // namespace corvedit
