/*
 * Looks names and values up in the engine's three label tables. Each table is read as parallel
 * arrays of names and values, and the matching get_*stack call gives the entry count. A lookup by
 * name scans forward and takes the first match. A lookup by value first cuts the value to the
 * kind's width, then scans backward so the last entry holding it wins. Entries with a null name
 * are skipped both ways.
 */
#include "model/label_lookup.h"


#include "corvo.h"

namespace corvedit {
namespace {

template <typename Value>
std::optional<std::string> LastWithValue(char** names, const Value* values, int count, uint32_t value) {
  for (int i = count - 1; i >= 0; --i)
    if (values[i] == value && names[i]) return std::string(names[i]);
  return std::nullopt;
}

template <typename Value>
std::optional<uint32_t> ValueOf(char** names, const Value* values, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (names[i] && name == names[i]) return values[i];
  return std::nullopt;
}

}  // namespace

std::optional<NamedLabel> LabelNamed(const std::string& name) {
  // Tables are tried in the order direct page, absolute, long, so a name found in an earlier table
  // hides the same name in a later one.
  if (auto value = ValueOf(get_DPlabel(), get_DPlabela(), get_DPstack(), name))
    return NamedLabel{LabelKind::DirectPage, *value};
  if (auto value = ValueOf(get_ABlabel(), get_ABlabela(), get_ABstack(), name))
    return NamedLabel{LabelKind::Absolute, *value};
  if (auto value = ValueOf(get_LGlabel(), get_LGlabela(), get_LGstack(), name)) return NamedLabel{LabelKind::Long, *value};
  return std::nullopt;
}

uint32_t LabelValueOf(LabelKind kind, uint32_t value) {
  switch (kind) {
    case LabelKind::DirectPage:
      // For example, 0x7E1234 becomes 0x34 as a direct-page value and 0x1234 as an absolute one.
      return value & 0xFF;
    case LabelKind::Absolute:
      return value & 0xFFFF;
    case LabelKind::Long:
      break;
  }
  return value;
}

std::optional<std::string> LabelWithValue(LabelKind kind, uint32_t value) {
  value = LabelValueOf(kind, value);
  switch (kind) {
    case LabelKind::DirectPage:
      return LastWithValue(get_DPlabel(), get_DPlabela(), get_DPstack(), value);
    case LabelKind::Absolute:
      return LastWithValue(get_ABlabel(), get_ABlabela(), get_ABstack(), value);
    case LabelKind::Long:
      return LastWithValue(get_LGlabel(), get_LGlabela(), get_LGstack(), value);
  }
  return std::nullopt;
}

}  // namespace corvedit
