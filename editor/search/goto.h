// The rule of the "Goto" dialog's "Go": a hexadecimal file offset ("PC") or SNES address
// shown in the Data or the Code view.
#pragma once

#include <string>

#include "common/host.h"
#include "model/view_navigator.h"

namespace corvedit {

inline constexpr int kGotoTextMax = 12;  // characters the address field takes

struct GotoRequest {
  std::string text;  // the address field, Windows-1252
  bool data = true;  // "Data" (1019) or "Code" (1020)
  bool snes = true;  // "SNES" (1012) or "PC" (1011)
};

// "Go": opens the chosen view, then shows the offset there. Returns false while the dialog
// stays open: the text is not hexadecimal (a label name, which cannot be gone to yet:
// "Not Implemented Yet." under "Label Jump"), or the offset lies outside the image (no
// message; the view has been opened by then). An empty text is offset 0.
bool GotoGo(ViewNavigator& views, Host& host, const GotoRequest& request);

}  // namespace corvedit
