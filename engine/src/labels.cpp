// The three label tables (direct page, absolute, long) and the lookups from operand values
// to names. A name stands at most once across all three tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corvo.h"
#include "engine.h"

namespace corvo {
namespace {

template <typename Value>
struct Table {
  char* names[CORVO_MAX_LABELS] = {};
  Value values[CORVO_MAX_LABELS] = {};
  int count = 0;

  int Find(const char* name) const {
    for (int i = 0; i < count; ++i)
      if (std::strcmp(names[i], name) == 0) return i;
    return -1;
  }

  void Clear() {
    for (int i = 0; i < count; ++i) {
      std::free(names[i]);
      names[i] = nullptr;
    }
    count = 0;
  }

  void Remove(int i) {
    std::free(names[i]);
    for (int j = i; j + 1 < count; ++j) {
      names[j] = names[j + 1];
      values[j] = values[j + 1];
    }
    --count;
    names[count] = nullptr;
    values[count] = 0;
  }
};

Table<uint8_t> dp;
Table<uint16_t> ab;
Table<uint32_t> lg;

char* CopyName(const char* name) {
  std::size_t length = std::strlen(name);
  auto* copy = static_cast<char*>(AllocZeroed(length + 1));
  std::memcpy(copy, name, length);
  return copy;
}

bool NameTaken(const char* name) {
  return dp.Find(name) >= 0 || ab.Find(name) >= 0 || lg.Find(name) >= 0;
}

template <typename Value>
int Add(Table<Value>& table, const char* name, Value value) {
  if (table.count >= CORVO_MAX_LABELS) return 2;
  if (NameTaken(name)) return 1;
  // A value that already has a name in this table is renamed in place; where several
  // entries share it (possible after ModifyLabel or a loaded block) the last one is.
  int chosen = -1;
  for (int i = 0; i < table.count; ++i)
    if (table.values[i] == value) chosen = i;
  char* copy = CopyName(name);
  if (chosen < 0) {
    chosen = table.count++;
    table.values[chosen] = value;
  } else {
    std::free(table.names[chosen]);
  }
  table.names[chosen] = copy;
  return 0;
}

// The name of the last entry holding `key`, or nullptr.
template <typename Value>
const char* LastWithValue(const Table<Value>& table, uint32_t key) {
  const char* name = nullptr;
  for (int i = 0; i < table.count; ++i)
    if (table.values[i] == key) name = table.names[i];
  return name;
}

char* NewText() { return static_cast<char*>(AllocZeroed(CORVO_LABEL_TEXT)); }

template <typename Value>
std::vector<Label> Entries(const Table<Value>& table) {
  std::vector<Label> labels;
  for (int i = 0; i < table.count; ++i) labels.push_back({table.names[i], table.values[i]});
  return labels;
}

template <typename Value>
void Fill(Table<Value>& table, const std::vector<Label>& labels) {
  table.Clear();
  for (const Label& label : labels) {
    table.names[table.count] = CopyName(label.name.c_str());
    table.values[table.count] = static_cast<Value>(label.value);
    ++table.count;
  }
}

}  // namespace

std::vector<Label> Labels(LabelKind kind) {
  switch (kind) {
    case kDirectPage: return Entries(dp);
    case kAbsolute: return Entries(ab);
    case kLong: return Entries(lg);
  }
  return {};
}

void ReplaceLabels(const std::vector<Label> (&tables)[3]) {
  Fill(dp, tables[kDirectPage]);
  Fill(ab, tables[kAbsolute]);
  Fill(lg, tables[kLong]);
}

}  // namespace corvo

using namespace corvo;

CORVO_API int AddDPLabel(const char* name, uint8_t value) { return Add(dp, name, value); }
CORVO_API int AddABLabel(const char* name, uint16_t value) { return Add(ab, name, value); }
CORVO_API int AddLGLabel(const char* name, uint32_t value) { return Add(lg, name, value); }

CORVO_API void ModifyLabel(const char* name, uint32_t value) {
  if (int i = dp.Find(name); i >= 0) {
    dp.values[i] = static_cast<uint8_t>(value);
  } else if (int j = ab.Find(name); j >= 0) {
    ab.values[j] = static_cast<uint16_t>(value);
  } else if (int k = lg.Find(name); k >= 0) {
    lg.values[k] = value;
  }
}

CORVO_API int GetLabelValue(const char* name) {
  if (int i = dp.Find(name); i >= 0) return dp.values[i];
  if (int i = ab.Find(name); i >= 0) return ab.values[i];
  if (int i = lg.Find(name); i >= 0) return static_cast<int>(lg.values[i]);
  return -1;
}

CORVO_API int KillLabel(const char* name) {
  if (int i = dp.Find(name); i >= 0) {
    dp.Remove(i);
  } else if (int j = ab.Find(name); j >= 0) {
    ab.Remove(j);
  } else if (int k = lg.Find(name); k >= 0) {
    lg.Remove(k);
  } else {
    return 1;
  }
  return 0;
}

CORVO_API char** get_DPlabel() { return dp.names; }
CORVO_API char** get_ABlabel() { return ab.names; }
CORVO_API char** get_LGlabel() { return lg.names; }
CORVO_API uint8_t* get_DPlabela() { return dp.values; }
CORVO_API uint16_t* get_ABlabela() { return ab.values; }
CORVO_API uint32_t* get_LGlabela() { return lg.values; }
CORVO_API int get_DPstack() { return dp.count; }
CORVO_API int get_ABstack() { return ab.count; }
CORVO_API int get_LGstack() { return lg.count; }

// Names longer than the supported 12 characters are cut to fit the 20-byte block.
CORVO_API char* resolve_label(uint8_t value) {
  char* text = NewText();
  if (const char* name = LastWithValue(dp, value))
    std::snprintf(text, CORVO_LABEL_TEXT, "%s", name);
  else
    std::snprintf(text, CORVO_LABEL_TEXT, "%.02X", value);
  return text;
}

CORVO_API char* resolve_label(uint8_t high, uint8_t low) {
  char* text = NewText();
  if (const char* name = LastWithValue(ab, high * 256u + low))
    std::snprintf(text, CORVO_LABEL_TEXT, "%s", name);
  else
    std::snprintf(text, CORVO_LABEL_TEXT, "%.02X%.02X", high, low);
  return text;
}

CORVO_API char* resolve_label(uint8_t bank, uint8_t high, uint8_t low) {
  char* text = NewText();
  if (const char* name = LastWithValue(lg, bank * 65536u + high * 256u + low))
    std::snprintf(text, CORVO_LABEL_TEXT, "%-6s", name);
  else
    std::snprintf(text, CORVO_LABEL_TEXT, "%.02X%.02X%.02X", bank, high, low);
  return text;
}

CORVO_API void ClearLabelsAndNotes() {
  dp.Clear();
  ab.Clear();
  lg.Clear();
  ReplaceNotes({});
}
