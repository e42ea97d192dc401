/*
 * Carries out the label dialogs' buttons against the engine's three label tables: direct page,
 * absolute and long. Add and Modify first cut the field texts to their limits and parse the
 * address through ParseAddress, which shows its own message on failure. They then apply the change
 * inside ChangeLabels, so it becomes one step of the edit history; Destroy applies its change the
 * same way without any checks. LabelListNames builds the dialog's list, NameAfterDestroy keeps its
 * selection after a removal, and LabelValueText shows a name's value.
 */
#include "labels/label_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/cp1252.h"
#include "common/numbers.h"
#include "corvo.h"

namespace corvedit {
namespace {

// A field gives at most as many characters as it holds, as reading it into a buffer of
// that size does.
std::string FieldText(const std::string& text, int limit) { return text.substr(0, static_cast<size_t>(limit)); }

// The checks both dialogs make on an address text, in this order. Returns false after
// showing the message.
bool ParseAddress(Host& host, const std::string& text, uint32_t* value) {
  // The empty case is tested first so that it gets its own message instead of the parse error.
  if (text.empty()) {
    host.Message(Owner::Dialog, "Please enter an address.", "Error");
    return false;
  }
  // Any non-zero result from ParseHex counts as failure; `value` is used only after a 0.
  if (ParseHex(text.c_str(), value) != 0) {
    host.Message(Owner::Dialog, "Invalid characters in address.", "Error");
    return false;
  }
  return true;
}

// Only ASCII letters are folded; bytes above 127, such as Windows-1252 letters, keep their case.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares case-folded bytes first, then length, then raw bytes, which is a strict weak order:
// "abc" sorts before "ABD" by the third letter, and "ABC" before "abc" only at the final raw
// comparison, as 'A' (65) is below 'a' (97).
bool ListOrder(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Null entries are passed over, so fewer than `count` names may be added.
void AppendNames(std::vector<std::string>& names, char** table, int count) {
  for (int i = 0; i < count; ++i)
    if (table[i]) names.emplace_back(table[i]);
}

// Long is handled after the switch so that every path returns a count.
int LabelCount(LabelKind kind) {
  switch (kind) {
    case LabelKind::DirectPage:
      return get_DPstack();
    case LabelKind::Absolute:
      return get_ABstack();
    case LabelKind::Long:
      break;
  }
  return get_LGstack();
}

// Adding a name for a value that already has a label of that kind renames that label (the
// engine's rule): the user is asked first. False when the answer is No.
bool MayReplace(Host& host, LabelKind kind, uint32_t value, const std::string& name) {
  // Nothing is asked when the kind has no label with that value.
  const std::optional<std::string> old = LabelWithValue(kind, value);
  if (!old) return true;
  // Both arrays are indexed by the LabelKind value, so their order follows the enum's; the value
  // is printed with 2, 4 or 6 digits after LabelValueOf cuts it to the kind's width.
  const char* kinds[] = {"direct-page", "absolute", "long"};
  const int digits[] = {2, 4, 6};
  const int k = static_cast<int>(kind);
  char address[16];
  std::snprintf(address, sizeof address, "%0*X", digits[k], static_cast<unsigned>(LabelValueOf(kind, value)));
  const std::string question = std::string("The ") + kinds[k] + " label \"" + Windows1252ToUtf8(*old) +
                               "\" already names " + address + ".\nReplace it with \"" + Windows1252ToUtf8(name) + "\"?";
  return host.Message(Owner::Dialog, question, "Replace Label", Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
}

}  // namespace

bool AddLabelFromDialog(Host& host, EditHistory& history, const std::string& addressText, const std::string& nameText,
                        LabelKind kind) {
  // Both fields are cut as the dialog's edit controls would cut them, before any check runs.
  const std::string address = FieldText(addressText, kLabelAddressChars);
  const std::string name = FieldText(nameText, kLabelNameChars);
  if (name.empty()) {
    host.Message(Owner::Dialog, "Please enter a label name.", "Error");
    return false;
  }
  uint32_t value = 0;
  if (!ParseAddress(host, address, &value)) return false;
  // The refusals come before the question, so that nothing is asked about a label that could
  // not be added anyway.
  if (LabelCount(kind) >= CORVO_MAX_LABELS) {
    host.Message(Owner::Dialog, "Label table is full.", "Can't Add Label");
    return false;
  }
  if (LabelNamed(name)) {
    host.Message(Owner::Dialog, "Duplicate Label Found.", "Can't Add Label");
    return false;
  }
  // Asked only after every refusal has passed; a No returns false with nothing changed and no
  // history step.
  if (!MayReplace(host, kind, value, name)) return false;

  // The engine's answer: 0 means added, 2 means the table is full, and any other value is shown as
  // a duplicate name.
  int result = 0;
  ChangeLabels(history, [&] {
    switch (kind) {
      case LabelKind::Long:
        result = AddLGLabel(name.c_str(), value);
        break;
      case LabelKind::Absolute:
        // The casts keep only the kind's bits: 123456 typed for an absolute label adds 3456, and
        // for a direct-page label adds 56.
        result = AddABLabel(name.c_str(), static_cast<uint16_t>(value));
        break;
      case LabelKind::DirectPage:
        result = AddDPLabel(name.c_str(), static_cast<uint8_t>(value));
        break;
    }
  });
  // The checks above use the same rules, but the engine's own result decides what the user is
  // told.
  if (result == 2) {
    host.Message(Owner::Dialog, "Label table is full.", "Can't Add Label");
    return false;
  }
  if (result != 0) {
    host.Message(Owner::Dialog, "Duplicate Label Found.", "Can't Add Label");
    return false;
  }
  return true;
}

std::vector<std::string> LabelListNames() {
  std::vector<std::string> names;
  // Tables are appended direct page, then absolute, then long; stable_sort keeps that order only
  // among names that compare equal, which here means byte-for-byte equal names.
  AppendNames(names, get_DPlabel(), get_DPstack());
  AppendNames(names, get_ABlabel(), get_ABstack());
  AppendNames(names, get_LGlabel(), get_LGstack());
  std::stable_sort(names.begin(), names.end(), ListOrder);
  return names;
}

std::string LabelValueText(const std::string& name) {
  // A missing name gives -1, shown as the 32 bits it holds.
  const auto value = static_cast<uint32_t>(GetLabelValue(name.c_str()));
  char text[16];
  // %lX prints upper-case hex without leading zeros, e.g. 0x00ABCD gives "ABCD".
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
  return text;
}

bool ModifyLabelFromDialog(Host& host, EditHistory& history, const std::string& selectedName,
                           const std::string& addressText) {
  uint32_t value = 0;
  // Only the address is checked; the name comes from the list selection as it is.
  if (!ParseAddress(host, FieldText(addressText, kLabelAddressChars), &value)) return false;
  ChangeLabels(history, [&] { ModifyLabel(selectedName.c_str(), value); });
  return true;
}

// Examples with the list [a, b, c]: destroying b selects c, destroying c selects b, and destroying
// the only name in [a] selects nothing. A name not in the list selects the first name.
std::string NameAfterDestroy(const std::vector<std::string>& names, const std::string& destroyed) {
  const auto at = std::find(names.begin(), names.end(), destroyed);
  if (at == names.end()) return names.empty() ? std::string() : names.front();
  if (at + 1 != names.end()) return *(at + 1);
  return at == names.begin() ? std::string() : *(at - 1);
}

void DestroyLabelFromDialog(EditHistory& history, const std::string& selectedName) {
  // Runs inside ChangeLabels, so the removal is one step of the edit history.
  ChangeLabels(history, [&] { KillLabel(selectedName.c_str()); });
}

}  // namespace corvedit
