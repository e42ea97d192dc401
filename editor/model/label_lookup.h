// The engine's three label tables read by name and by value, for the rules that need to know
// which kind of label a name is or which label a value already has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvedit {

enum class LabelKind { DirectPage, Absolute, Long };

struct NamedLabel {
  LabelKind kind;
  uint32_t value;  // 8, 16 or 24 bits as the kind holds
};

// The label a name stands for, in whichever table holds it (a name stands in one at most).
std::optional<NamedLabel> LabelNamed(const std::string& name);

// The label of `kind` that already has `value` (cut to the kind's width), which adding another
// name for that value renames: where several share it, the last in the table, as the engine
// chooses. Nothing when the value has no label of that kind.
std::optional<std::string> LabelWithValue(LabelKind kind, uint32_t value);

// `value` cut to the bits a label of `kind` holds.
uint32_t LabelValueOf(LabelKind kind, uint32_t value);

}  // namespace corvedit
