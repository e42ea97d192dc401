#include "search/goto.h"

#include <cstdint>

#include "common/numbers.h"
#include "corvo.h"

namespace corvedit {

bool GotoGo(ViewNavigator& views, Host& host, const GotoRequest& request) {
  const std::string text = request.text.substr(0, kGotoTextMax);
  uint32_t value = 0;
  if (ParseHex(text.c_str(), &value) != 0) {
    host.Message(Owner::Dialog, "Not Implemented Yet.", "Label Jump");
    return false;
  }
  const uint32_t offset = request.snes ? snes2addr(value) : value;
  const ViewKind view = request.data ? ViewKind::Data : ViewKind::Code;
  views.OpenView(view);
  return views.ShowOffset(view, offset) == 0;
}

}  // namespace corvedit
