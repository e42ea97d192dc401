// A literal model of the label operations: three lists of names and values, and every
// look-up a scan. The engine's indexes by name and by value are checked against it after
// every kind of change (the equivalence test and its fuzz target).
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "corvo.h"

namespace corvedit::testing {

class ReferenceLabels {
 public:
  struct Entry {
    std::string name;
    uint32_t value;
    bool operator==(const Entry&) const = default;
  };
  enum Kind { kDirectPage = 0, kAbsolute = 1, kLong = 2 };

  // AddDPLabel and the others: 2 when the table is full, 1 when any table has the name;
  // else the last entry holding the value is renamed, or a new entry is appended. `value`
  // is already cut to the table's width, as the exported functions' argument types do.
  int Add(Kind kind, const std::string& name, uint32_t value) {
    std::vector<Entry>& table = tables_[kind];
    if (table.size() >= static_cast<std::size_t>(CORVO_MAX_LABELS)) return 2;
    if (Find(name).first >= 0) return 1;
    for (std::size_t i = table.size(); i-- > 0;) {
      if (table[i].value == value) {
        table[i].name = name;
        return 0;
      }
    }
    table.push_back({name, value});
    return 0;
  }

  // The first entry with the name: the direct-page table first, then the absolute one, then
  // the long one, each from its start. {-1, -1} when none has it.
  std::pair<int, int> Find(const std::string& name) const {
    for (int kind = 0; kind < 3; ++kind)
      for (std::size_t i = 0; i < tables_[kind].size(); ++i)
        if (tables_[kind][i].name == name) return {kind, static_cast<int>(i)};
    return {-1, -1};
  }

  // ModifyLabel: the value cut to the width of the table that holds the name.
  void Modify(const std::string& name, uint32_t value) {
    const auto [kind, i] = Find(name);
    if (kind < 0) return;
    if (kind == kDirectPage) value &= 0xFF;
    if (kind == kAbsolute) value &= 0xFFFF;
    tables_[kind][static_cast<std::size_t>(i)].value = value;
  }

  int Value(const std::string& name) const {
    const auto [kind, i] = Find(name);
    return kind < 0 ? -1 : static_cast<int>(tables_[kind][static_cast<std::size_t>(i)].value);
  }

  // KillLabel: 0 when an entry was removed, 1 when no table has the name.
  int Kill(const std::string& name) {
    const auto [kind, i] = Find(name);
    if (kind < 0) return 1;
    tables_[kind].erase(tables_[kind].begin() + i);
    return 0;
  }

  void Clear() {
    for (auto& table : tables_) table.clear();
  }
  void Replace(Kind kind, std::vector<Entry> entries) { tables_[kind] = std::move(entries); }
  const std::vector<Entry>& Table(Kind kind) const { return tables_[kind]; }

  // The first difference between the model and the engine's tables as the accessors give
  // them, or "" when they hold the same entries in the same order.
  std::string DifferenceFromEngine() const {
    const std::vector<Entry> engine[3] = {
        Read(get_DPlabel(), get_DPlabela(), get_DPstack()),
        Read(get_ABlabel(), get_ABlabela(), get_ABstack()),
        Read(get_LGlabel(), get_LGlabela(), get_LGstack()),
    };
    for (int kind = 0; kind < 3; ++kind) {
      const std::vector<Entry>& model = tables_[kind];
      if (engine[kind].size() != model.size()) {
        std::ostringstream out;
        out << "table " << kind << ": engine " << engine[kind].size() << " entries, model " << model.size();
        return out.str();
      }
      for (std::size_t i = 0; i < model.size(); ++i) {
        if (engine[kind][i] == model[i]) continue;
        std::ostringstream out;
        out << "table " << kind << " entry " << i << ": engine " << engine[kind][i].name << "=" << engine[kind][i].value
            << ", model " << model[i].name << "=" << model[i].value;
        return out.str();
      }
    }
    return "";
  }

 private:
  template <typename Value>
  static std::vector<Entry> Read(char** names, const Value* values, int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({names[i], values[i]});
    return entries;
  }

  std::vector<Entry> tables_[3];
};

}  // namespace corvedit::testing
