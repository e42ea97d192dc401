/*
 * Carries out the Goto dialog's Go: the text is read as hexadecimal or, failing that, looked up as
 * a label, turned into a file offset, and shown in the chosen view through ViewNavigator. Every
 * failure reports through Host::Message and returns false, so the dialog stays open.
 */
#include "search/goto.h"

#include <cstdint>
#include <optional>

#include "common/numbers.h"
#include "corvo.h"
#include "model/label_lookup.h"

namespace corvedit {
namespace {

constexpr const char* kLabelJump = "Label Jump";

// The file offset a label's name stands for in `view`, or nothing after saying why not.
std::optional<uint32_t> LabelOffset(const AppState& app, Host& host, const std::string& name, ViewKind view) {
  const std::optional<NamedLabel> label = LabelNamed(name);
  if (!label) {
    host.Message(Owner::Dialog, "Label not found.", kLabelJump);
    return std::nullopt;
  }
  switch (label->kind) {
    case LabelKind::Long:
      return snes2addr(label->value);
    case LabelKind::Absolute: {
      const int32_t position = view == ViewKind::Code ? app.code.CodeTop : app.data.DataCaret;
      // A negative position counts as 0. The mask keeps only the bank of that position's SNES
      // address: a position at $831234 and a label value of $8000 give snes2addr($838000).
      const uint32_t bank = addr2snes(static_cast<uint32_t>(position > 0 ? position : 0)) & 0xFF0000;
      return snes2addr(bank | label->value);
    }
    case LabelKind::DirectPage:
      break;
  }
  host.Message(Owner::Dialog, "A direct-page label names no address in the ROM image.", kLabelJump);
  return std::nullopt;
}

}  // namespace

bool GotoGo(const AppState& app, ViewNavigator& views, Host& host, const GotoRequest& request) {
  const std::string text = request.text.substr(0, kGotoTextMax);
  const ViewKind view = request.data ? ViewKind::Data : ViewKind::Code;
  uint32_t value = 0;
  // A nonzero ParseHex result marks text that is not hexadecimal, and that text is then looked up
  // as a label's name.
  const bool label = ParseHex(text.c_str(), &value) != 0;
  std::optional<uint32_t> offset;
  if (label) offset = LabelOffset(app, host, text, view);
  else offset = request.snes ? snes2addr(value) : value;
  if (!offset) return false;
  views.OpenView(view);
  if (views.ShowOffset(view, *offset) == 0) return true;
  host.Message(Owner::Dialog, "The address lies outside the ROM image.", label ? kLabelJump : "Error");
  return false;
}

}  // namespace corvedit
