// A ViewNavigator for logic tests: opening a view is recorded, and showing an offset moves
// the view's state as the frame does while that view's window is closed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "codeview/code_nav.h"
#include "dataview/data_nav.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

namespace corvedit::testing {

class FakeNavigator : public ViewNavigator {
 public:
  explicit FakeNavigator(AppState& app) : m_app(app) {}

  // "open Code", "open Data", "show Code 1234" (hex), in the order they came.
  std::vector<std::string> calls;

  void OpenView(ViewKind view) override { calls.push_back(std::string("open ") + Name(view)); }

  int ShowOffset(ViewKind view, uint32_t offset) override {
    char text[32];
    std::snprintf(text, sizeof text, "show %s %X", Name(view), offset);
    calls.push_back(text);
    return view == ViewKind::Code ? CodeViewGoTo(m_app.code, m_app.rom, offset)
                                  : DataViewGoTo(m_app.data, m_app.rom, offset);
  }

 private:
  static const char* Name(ViewKind view) { return view == ViewKind::Code ? "Code" : "Data"; }
  AppState& m_app;
};

}  // namespace corvedit::testing
