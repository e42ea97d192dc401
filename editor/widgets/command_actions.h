// The frame's actions by command number. One QAction serves a menu item and its toolbar
// button, so enabling or checking it changes both. Windows other than the frame (the project
// window, the views) enable and check commands through this interface.
#pragma once

#include "model/commands.h"

class QAction;

namespace corvedit {

class CommandActions {
 public:
  virtual ~CommandActions() = default;
  virtual QAction* Action(Command command) = 0;
};

}  // namespace corvedit
