// The label block of the project file: the three label tables and the width notes.
//
// Layout, little-endian, no padding: four signed 32-bit counts (direct page, absolute, long,
// notes); then each label as a length byte L (characters + 1), the name with its zero byte,
// and the value in 1, 2 or 4 bytes; then each note as a, x and key, 4 bytes each.
//
// A block comes from a file, so loading reads and checks the whole of it before anything
// is replaced: a short or damaged block leaves the tables and notes as they were.
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "corvo.h"
#include "engine.h"

namespace corvo {
namespace {

// The longest name a block holds, so a length byte is at most CORVO_MAX_NAME + 1. The layout
// has no other bound: a project within older, smaller limits is written as it always was.
constexpr std::size_t kMaxNameLength = CORVO_MAX_NAME;

constexpr int kValueBytes[3] = {1, 2, 4};  // direct page, absolute, long

// Little-endian values of `size` bytes (1, 2 or 4).
void PutLittle(unsigned char* bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLittle(const unsigned char* bytes, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return value;
}

class Writer {
 public:
  explicit Writer(std::FILE* file) : file_(file) {}

  void Bytes(const void* data, std::size_t size) {
    if (ok_ && std::fwrite(data, 1, size, file_) != size) ok_ = false;
  }
  void Uint(uint32_t value, int size) {
    unsigned char bytes[4];
    PutLittle(bytes, value, size);
    Bytes(bytes, static_cast<std::size_t>(size));
  }
  // Buffered writes fail only when flushed, so the block is flushed before it counts as
  // written.
  bool Finish() { return ok_ && std::fflush(file_) == 0; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

class Reader {
 public:
  explicit Reader(std::FILE* file) : file_(file) {}

  bool Bytes(void* data, std::size_t size) { return std::fread(data, 1, size, file_) == size; }
  bool Uint(uint32_t* value, int size) {
    unsigned char bytes[4] = {};
    if (!Bytes(bytes, static_cast<std::size_t>(size))) return false;
    *value = GetLittle(bytes, size);
    return true;
  }

 private:
  std::FILE* file_;
};

// One label record; false when the block ends early or the name is malformed.
bool ReadLabel(Reader& in, int valueBytes, Label* label) {
  unsigned char length = 0;
  if (!in.Bytes(&length, 1)) return false;
  if (length == 0 || length > kMaxNameLength + 1) return false;
  char name[kMaxNameLength + 1];
  if (!in.Bytes(name, length)) return false;
  // The stored name ends with its zero byte and holds no other.
  if (name[length - 1] != '\0' || std::strlen(name) != static_cast<std::size_t>(length - 1))
    return false;
  uint32_t value = 0;
  if (!in.Uint(&value, valueBytes)) return false;
  label->name.assign(name, length - 1);
  label->value = value;
  return true;
}

bool ReadBlock(std::FILE* file, std::vector<Label> (&tables)[3], std::vector<Note>& notes) {
  Reader in(file);
  uint32_t counts[4];
  for (uint32_t& count : counts)
    if (!in.Uint(&count, 4)) return false;
  // Counts are signed in the file; a negative one reads as a value above every capacity.
  for (int t = 0; t < 3; ++t)
    if (counts[t] > static_cast<uint32_t>(CORVO_MAX_LABELS)) return false;
  if (counts[3] > static_cast<uint32_t>(CORVO_MAX_NOTES)) return false;

  // Entries grow as they are read, so a count that the data does not back costs nothing.
  for (int t = 0; t < 3; ++t) {
    for (uint32_t i = 0; i < counts[t]; ++i) {
      Label label;
      if (!ReadLabel(in, kValueBytes[t], &label)) return false;
      tables[t].push_back(std::move(label));
    }
  }
  for (uint32_t i = 0; i < counts[3]; ++i) {
    unsigned char record[12];
    if (!in.Bytes(record, sizeof record)) return false;
    notes.push_back({GetLittle(record + 8, 4), static_cast<int32_t>(GetLittle(record, 4)),
                     static_cast<int32_t>(GetLittle(record + 4, 4))});
  }
  return true;
}

}  // namespace
}  // namespace corvo

using namespace corvo;

CORVO_API int SaveLabel(std::FILE* file) {
  std::vector<Label> tables[3];
  std::vector<Note> notes;
  try {
    for (int t = 0; t < 3; ++t) tables[t] = Labels(static_cast<LabelKind>(t));
    notes = Notes();
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  // A name the block's reader would refuse is not written at all: a project saved with it
  // could not be opened again.
  for (const auto& table : tables)
    for (const Label& label : table)
      if (label.name.size() > kMaxNameLength) return -1;

  Writer out(file);
  for (const auto& table : tables) out.Uint(static_cast<uint32_t>(table.size()), 4);
  out.Uint(static_cast<uint32_t>(notes.size()), 4);
  for (int t = 0; t < 3; ++t) {
    for (const Label& label : tables[t]) {
      const auto length = static_cast<unsigned char>(label.name.size() + 1);
      out.Bytes(&length, 1);
      out.Bytes(label.name.c_str(), length);
      out.Uint(label.value, kValueBytes[t]);
    }
  }
  for (const Note& note : notes) {
    unsigned char record[12];
    PutLittle(record, static_cast<uint32_t>(note.a), 4);
    PutLittle(record + 4, static_cast<uint32_t>(note.x), 4);
    PutLittle(record + 8, note.key, 4);
    out.Bytes(record, sizeof record);
  }
  return out.Finish() ? 0 : -1;
}

CORVO_API int LoadLabel(std::FILE* file) {
  std::vector<Label> tables[3];
  std::vector<Note> notes;
  try {
    if (!ReadBlock(file, tables, notes)) return -1;
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  ReplaceLabels(tables);
  ReplaceNotes(notes);
  return 0;
}
