// The three label tables (direct page, absolute, long) and the lookups from operand values
// to names. A name stands at most once across all three tables.
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "corvo.h"
#include "engine.h"
#include "label_tables.h"

namespace corvo {

DirectPageTable dpLabels;
AbsoluteTable abLabels;
LongTable lgLabels;

namespace {

template <typename Table>
int Find(const Table& table, const char* name) {
  for (int i = 0; i < table.count; ++i)
    if (std::strcmp(table.names[i], name) == 0) return i;
  return -1;
}

template <typename Table>
void Clear(Table& table) {
  for (int i = 0; i < table.count; ++i) {
    std::free(table.names[i]);
    table.names[i] = nullptr;
  }
  table.count = 0;
  table.Reindex();
}

template <typename Table>
void Remove(Table& table, int i) {
  std::free(table.names[i]);
  for (int j = i; j + 1 < table.count; ++j) {
    table.names[j] = table.names[j + 1];
    table.values[j] = table.values[j + 1];
  }
  --table.count;
  table.names[table.count] = nullptr;
  table.values[table.count] = 0;
  table.Reindex();
}

char* CopyName(const char* name) {
  std::size_t length = std::strlen(name);
  auto* copy = static_cast<char*>(AllocZeroed(length + 1));
  std::memcpy(copy, name, length);
  return copy;
}

bool NameTaken(const char* name) {
  return Find(dpLabels, name) >= 0 || Find(abLabels, name) >= 0 || Find(lgLabels, name) >= 0;
}

template <typename Table, typename Value>
int Add(Table& table, const char* name, Value value) {
  if (table.count >= CORVO_MAX_LABELS) return 2;
  if (NameTaken(name)) return 1;
  // A value that already has a name in this table is renamed in place; where several
  // entries share it (possible after ModifyLabel or a loaded block) the last one is, which
  // is the entry the index gives.
  int chosen = table.index.Find(value);
  char* copy = CopyName(name);
  if (chosen < 0) {
    chosen = table.count++;
    table.values[chosen] = value;
  } else {
    std::free(table.names[chosen]);
  }
  table.names[chosen] = copy;
  table.Reindex();
  return 0;
}

template <typename Table>
std::vector<Label> Entries(const Table& table) {
  std::vector<Label> labels;
  for (int i = 0; i < table.count; ++i) labels.push_back({table.names[i], table.values[i]});
  return labels;
}

template <typename Table>
void Fill(Table& table, const std::vector<Label>& labels) {
  using Value = std::remove_reference_t<decltype(table.values[0])>;
  Clear(table);
  for (const Label& label : labels) {
    table.names[table.count] = CopyName(label.name.c_str());
    table.values[table.count] = static_cast<Value>(label.value);
    ++table.count;
  }
  table.Reindex();
}

// A new resolve_label block: the text in CORVO_LABEL_TEXT zero-filled bytes.
template <typename Write>
char* NewText(Write write) {
  auto* block = static_cast<char*>(AllocZeroed(CORVO_LABEL_TEXT));
  write(block);
  return block;
}

}  // namespace

std::vector<Label> Labels(LabelKind kind) {
  switch (kind) {
    case kDirectPage: return Entries(dpLabels);
    case kAbsolute: return Entries(abLabels);
    case kLong: return Entries(lgLabels);
  }
  return {};
}

void ReplaceLabels(const std::vector<Label> (&tables)[3]) {
  Fill(dpLabels, tables[kDirectPage]);
  Fill(abLabels, tables[kAbsolute]);
  Fill(lgLabels, tables[kLong]);
}

}  // namespace corvo

using namespace corvo;

CORVO_API int AddDPLabel(const char* name, uint8_t value) { return Add(dpLabels, name, value); }
CORVO_API int AddABLabel(const char* name, uint16_t value) { return Add(abLabels, name, value); }
CORVO_API int AddLGLabel(const char* name, uint32_t value) { return Add(lgLabels, name, value); }

CORVO_API void ModifyLabel(const char* name, uint32_t value) {
  if (int i = Find(dpLabels, name); i >= 0) {
    dpLabels.values[i] = static_cast<uint8_t>(value);
    dpLabels.Reindex();
  } else if (int j = Find(abLabels, name); j >= 0) {
    abLabels.values[j] = static_cast<uint16_t>(value);
    abLabels.Reindex();
  } else if (int k = Find(lgLabels, name); k >= 0) {
    lgLabels.values[k] = value;
    lgLabels.Reindex();
  }
}

CORVO_API int GetLabelValue(const char* name) {
  if (int i = Find(dpLabels, name); i >= 0) return dpLabels.values[i];
  if (int i = Find(abLabels, name); i >= 0) return abLabels.values[i];
  if (int i = Find(lgLabels, name); i >= 0) return static_cast<int>(lgLabels.values[i]);
  return -1;
}

CORVO_API int KillLabel(const char* name) {
  if (int i = Find(dpLabels, name); i >= 0) {
    Remove(dpLabels, i);
  } else if (int j = Find(abLabels, name); j >= 0) {
    Remove(abLabels, j);
  } else if (int k = Find(lgLabels, name); k >= 0) {
    Remove(lgLabels, k);
  } else {
    return 1;
  }
  return 0;
}

CORVO_API char** get_DPlabel() { return dpLabels.names; }
CORVO_API char** get_ABlabel() { return abLabels.names; }
CORVO_API char** get_LGlabel() { return lgLabels.names; }
CORVO_API uint8_t* get_DPlabela() { return dpLabels.values; }
CORVO_API uint16_t* get_ABlabela() { return abLabels.values; }
CORVO_API uint32_t* get_LGlabela() { return lgLabels.values; }
CORVO_API int get_DPstack() { return dpLabels.count; }
CORVO_API int get_ABstack() { return abLabels.count; }
CORVO_API int get_LGstack() { return lgLabels.count; }

// Names longer than the block holds are cut to CORVO_LABEL_TEXT - 1 characters.
CORVO_API char* resolve_label(uint8_t value) {
  return NewText([&](char* text) { DirectPageText(value, text); });
}

CORVO_API char* resolve_label(uint8_t high, uint8_t low) {
  return NewText([&](char* text) { AbsoluteText(high, low, text); });
}

CORVO_API char* resolve_label(uint8_t bank, uint8_t high, uint8_t low) {
  return NewText([&](char* text) { LongText(bank, high, low, text); });
}

CORVO_API void ClearLabelsAndNotes() {
  Clear(dpLabels);
  Clear(abLabels);
  Clear(lgLabels);
  ReplaceNotes({});
}
