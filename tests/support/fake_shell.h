// The project's effects on windows, recorded instead of carried out. Shared by the logic tests
// of projects.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

namespace corvedit::testing {

class FakeShell : public ProjectShell {
 public:
  std::vector<std::string> calls;
  void OpenProjectWindow() override { calls.push_back("open window"); }
  void DestroyProjectWindow() override { calls.push_back("destroy window"); }
  void SetProjectCommandsEnabled(bool enabled) override {
    calls.push_back(enabled ? "enable commands" : "gray commands");
  }
  void CloseViews() override { calls.push_back("close views"); }
};

}  // namespace corvedit::testing
