// The three label tables (direct page, absolute, long) and the lookups from operand values
// to names. A name stands at most once across all three tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "corvo.h"
#include "engine.h"
#include "label_tables.h"

namespace corvo {

DirectPageTable dpLabels;
AbsoluteTable abLabels;
LongTable lgLabels;

namespace {

// Where a name stands: the slot of the entry a scan of the tables finds first (the
// direct-page table before the absolute one before the long one, each from its start), and
// how many entries carry the name. Only a loaded block gives a name more than one entry.
struct NamePlace {
  int kind;
  int slot;
  int count;
};

// Name -> place, for every name the tables hold. A key views the name of the entry of its
// place, so it lives as long as that entry keeps the name; the key is moved to another
// entry's copy before the name is released.
std::unordered_map<std::string_view, NamePlace> namePlaces;

template <typename Visit>
void ForEachTable(Visit visit) {
  visit(kDirectPage, dpLabels);
  visit(kAbsolute, abLabels);
  visit(kLong, lgLabels);
}

template <typename Visit>
decltype(auto) WithTable(int kind, Visit visit) {
  switch (kind) {
    case kDirectPage: return visit(dpLabels);
    case kAbsolute: return visit(abLabels);
    default: return visit(lgLabels);
  }
}

int SlotOf(int kind, int entry) {
  return WithTable(kind, [&](const auto& table) { return static_cast<int>(table.slotOf[entry]); });
}

// The entry a name's place stands for.
int EntryOf(const NamePlace& place) {
  return WithTable(place.kind, [&](const auto& table) { return static_cast<int>(table.entryOf[place.slot]); });
}

char* NameAt(const NamePlace& place) {
  return WithTable(place.kind, [&](const auto& table) { return table.names[table.entryOf[place.slot]]; });
}

// Points the name's key at the entry of `place`.
void MoveKey(std::unordered_map<std::string_view, NamePlace>::iterator at, const NamePlace& place) {
  auto node = namePlaces.extract(at);
  node.key() = NameAt(place);
  node.mapped() = place;
  namePlaces.insert(std::move(node));
}

// The entry (kind, entry) now carries `name`, which it holds in its slot already. Names are
// placed in scan order (a whole table set) or are new (an add), so a name already placed
// keeps its first entry.
void PlaceName(int kind, int entry, const char* name) {
  auto [at, added] = namePlaces.try_emplace(name, NamePlace{kind, SlotOf(kind, entry), 1});
  if (!added) ++at->second.count;
}

// The entry (kind, entry) gives up `name`, which it still holds in its slot. Where another
// entry carries the name too and this one was its first, the tables are scanned for the next.
void UnplaceName(int kind, int entry, const char* name) {
  const auto at = namePlaces.find(name);
  NamePlace place = at->second;
  if (--place.count == 0) {
    namePlaces.erase(at);
    return;
  }
  if (place.kind != kind || place.slot != SlotOf(kind, entry)) {
    at->second = place;
    return;
  }
  bool found = false;
  ForEachTable([&](int k, const auto& table) {
    for (int i = 0; i < table.count && !found; ++i) {
      if ((k == kind && i == entry) || std::strcmp(table.names[i], name) != 0) continue;
      place.kind = k;
      place.slot = table.slotOf[i];
      found = true;
    }
  });
  MoveKey(at, place);
}

// The entry (kind, entry) now carries `name`, in any order: where the name stands at an entry
// that a scan meets later, this one becomes its place.
void PlaceNameAt(int kind, int entry, const char* name) {
  auto [at, added] = namePlaces.try_emplace(name, NamePlace{kind, SlotOf(kind, entry), 1});
  if (added) return;
  NamePlace place = at->second;
  ++place.count;
  if (kind < place.kind || (kind == place.kind && entry < EntryOf(place))) {
    place.kind = kind;
    place.slot = SlotOf(kind, entry);
    MoveKey(at, place);
  } else {
    at->second = place;
  }
}

const NamePlace* FindName(const char* name) {
  const auto at = namePlaces.find(name);
  return at == namePlaces.end() ? nullptr : &at->second;
}

char* CopyName(const char* name) {
  std::size_t length = std::strlen(name);
  auto* copy = static_cast<char*>(AllocZeroed(length + 1));
  std::memcpy(copy, name, length);
  return copy;
}

template <typename Table>
void Clear(Table& table) {
  table.Unindex();
  for (int i = 0; i < table.count; ++i) {
    std::free(table.names[i]);
    table.names[i] = nullptr;
  }
  table.count = 0;
}

// Removes entry i; the entries behind it move up one place, in order.
template <typename Table>
void Remove(int kind, Table& table, int i) {
  UnplaceName(kind, i, table.names[i]);
  std::free(table.names[i]);
  table.CloseAt(i);
}

template <typename Table, typename Value>
int Add(int kind, Table& table, const char* name, Value value) {
  if (table.count >= CORVO_MAX_LABELS) return 2;
  if (FindName(name) != nullptr) return 1;
  // A value that already has a name in this table is renamed in place; where several
  // entries share it (possible after ModifyLabel or a loaded block) the last one is, which
  // is the entry the index gives.
  int chosen = table.Find(value);
  char* copy = CopyName(name);
  const bool appended = chosen < 0;
  Label before;
  if (appended) {
    chosen = table.count;
    table.OpenAt(chosen);
    table.values[chosen] = value;
    table.Hold(chosen);
  } else {
    if (Recording()) before = {table.names[chosen], table.values[chosen]};
    UnplaceName(kind, chosen, table.names[chosen]);
    std::free(table.names[chosen]);
  }
  table.names[chosen] = copy;
  table.SetText(chosen);
  PlaceName(kind, chosen, copy);
  if (Recording())
    Record({appended ? EntryChange::kInsert : EntryChange::kReplace, kind, chosen, std::move(before),
            {copy, table.values[chosen]}, {}, {}});
  return 0;
}

// Gives entry i the value, cut to the table's width.
template <typename Table>
void Modify(Table& table, int i, uint32_t value) {
  using Value = std::remove_reference_t<decltype(table.values[0])>;
  const auto cut = static_cast<Value>(value);
  if (table.values[i] == cut) return;
  table.Release(i, table.values[i]);
  table.values[i] = cut;
  table.Hold(i);
}

// Entry i comes in with `label`; the entries from i on move down one place, in order.
template <typename Table>
void Insert(int kind, Table& table, int i, const Label& label) {
  using Value = std::remove_reference_t<decltype(table.values[0])>;
  table.OpenAt(i);
  table.names[i] = CopyName(label.name.c_str());
  table.values[i] = static_cast<Value>(label.value);
  table.SetText(i);
  table.Hold(i);
  PlaceNameAt(kind, i, table.names[i]);
}

// Entry i becomes `label`.
template <typename Table>
void Replace(int kind, Table& table, int i, const Label& label) {
  if (label.name != table.names[i]) {
    UnplaceName(kind, i, table.names[i]);
    std::free(table.names[i]);
    table.names[i] = CopyName(label.name.c_str());
    table.SetText(i);
    PlaceNameAt(kind, i, table.names[i]);
  }
  Modify(table, i, label.value);
}

template <typename Table>
std::vector<Label> Entries(const Table& table) {
  std::vector<Label> labels;
  labels.reserve(static_cast<std::size_t>(table.count));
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
  table.IndexAll();
}

// Every name placed anew, in scan order, as after the tables were replaced.
void PlaceAllNames() {
  namePlaces.clear();
  namePlaces.reserve(static_cast<std::size_t>(dpLabels.count + abLabels.count + lgLabels.count));
  ForEachTable([](int kind, const auto& table) {
    for (int i = 0; i < table.count; ++i) PlaceName(kind, i, table.names[i]);
  });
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
  if (Recording()) {
    std::vector<Label> before[3] = {Entries(dpLabels), Entries(abLabels), Entries(lgLabels)};
    RecordWholeLabels(before, tables);
  }
  Fill(dpLabels, tables[kDirectPage]);
  Fill(abLabels, tables[kAbsolute]);
  Fill(lgLabels, tables[kLong]);
  PlaceAllNames();
}

int LabelCount(LabelKind kind) {
  return WithTable(kind, [](const auto& table) { return table.count; });
}

bool LabelAtIs(LabelKind kind, int index, const Label& label) {
  return WithTable(kind, [&](const auto& table) {
    using Value = std::remove_reference_t<decltype(table.values[0])>;
    return index >= 0 && index < table.count && label.name == table.names[index] &&
           table.values[index] == static_cast<Value>(label.value);
  });
}

void InsertLabelAt(LabelKind kind, int index, const Label& label) {
  WithTable(kind, [&](auto& table) { Insert(kind, table, index, label); });
}

void RemoveLabelAt(LabelKind kind, int index) {
  WithTable(kind, [&](auto& table) { Remove(kind, table, index); });
}

void ReplaceLabelAt(LabelKind kind, int index, const Label& label) {
  WithTable(kind, [&](auto& table) { Replace(kind, table, index, label); });
}

}  // namespace corvo

using namespace corvo;

CORVO_API int AddDPLabel(const char* name, uint8_t value) { return Add(kDirectPage, dpLabels, name, value); }
CORVO_API int AddABLabel(const char* name, uint16_t value) { return Add(kAbsolute, abLabels, name, value); }
CORVO_API int AddLGLabel(const char* name, uint32_t value) { return Add(kLong, lgLabels, name, value); }

CORVO_API void ModifyLabel(const char* name, uint32_t value) {
  const NamePlace* place = FindName(name);
  if (place == nullptr) return;
  const int kind = place->kind;
  const int entry = EntryOf(*place);
  WithTable(kind, [&](auto& table) {
    const uint32_t before = table.values[entry];
    Modify(table, entry, value);
    if (Recording() && table.values[entry] != before)
      Record({EntryChange::kReplace, kind, entry, {name, before}, {name, table.values[entry]}, {}, {}});
  });
}

CORVO_API int GetLabelValue(const char* name) {
  const NamePlace* place = FindName(name);
  if (place == nullptr) return -1;
  return WithTable(place->kind, [&](const auto& table) { return static_cast<int>(table.values[EntryOf(*place)]); });
}

CORVO_API int KillLabel(const char* name) {
  const NamePlace* place = FindName(name);
  if (place == nullptr) return 1;
  const int kind = place->kind;
  const int entry = EntryOf(*place);
  WithTable(kind, [&](auto& table) {
    if (Recording()) Record({EntryChange::kRemove, kind, entry, {table.names[entry], table.values[entry]}, {}, {}, {}});
    Remove(kind, table, entry);
  });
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
  if (Recording()) {
    std::vector<Label> before[3] = {Entries(dpLabels), Entries(abLabels), Entries(lgLabels)};
    RecordWholeLabels(before, {});
  }
  Clear(dpLabels);
  Clear(abLabels);
  Clear(lgLabels);
  namePlaces.clear();
  ReplaceNotes({});
}
