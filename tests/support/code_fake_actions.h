// CommandActions for widget tests: one QAction per command, grayed at first as the frame's
// menu starts; the two width commands are checkable as in the frame.
#pragma once

#include <QAction>
#include <map>
#include <memory>

#include "widgets/command_actions.h"

namespace corvedit {

class CodeFakeActions : public CommandActions {
 public:
  QAction* Action(Command command) override {
    std::unique_ptr<QAction>& action = m_actions[command];
    if (!action) {
      action = std::make_unique<QAction>();
      action->setEnabled(false);
      action->setCheckable(command == Command::AFlag16 || command == Command::XFlag16);
    }
    return action.get();
  }

 private:
  std::map<Command, std::unique_ptr<QAction>> m_actions;
};

}  // namespace corvedit
