// The rule of the "Goto" dialog's "Go": a hexadecimal file offset ("PC") or SNES address, or
// a label's name, shown in the Data or the Code view.
#pragma once

#include <string>

#include "common/host.h"
#include "corvo.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

namespace corvedit {

// Characters the address field takes: a label's whole name (an address needs at most 8).
inline constexpr int kGotoTextMax = CORVO_MAX_NAME;

struct GotoRequest {
  std::string text;  // the address field, Windows-1252
  bool data = true;  // "Data" (1019) or "Code" (1020)
  bool snes = true;  // "SNES" (1012) or "PC" (1011)
};

// "Go": opens the chosen view, then shows the offset there. An empty text is offset 0. A text
// that is not hexadecimal is a label's name, whatever "PC" or "SNES" says: a long label goes
// to its SNES address; an absolute label to its address in the bank of the chosen view's own
// position (the Code view's top line, the Data view's caret), as an absolute operand there
// means; a direct-page label names work RAM, no place in the image. Returns false while the
// dialog stays open, after a message: a name no table holds ("Label not found." under "Label
// Jump"), a direct-page label, or an offset outside the image (the view has been opened by
// then; "Error" for a typed address, "Label Jump" for a label's).
bool GotoGo(const AppState& app, ViewNavigator& views, Host& host, const GotoRequest& request);

}  // namespace corvedit
