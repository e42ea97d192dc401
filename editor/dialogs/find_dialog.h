// "Find": the text, its type (Hex, Ascii, ASM), the direction and the view to search in.
// It opens with the last text, type, direction and view.
#pragma once

#include <QDialog>

#include "common/host.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

class QLineEdit;
class QRadioButton;

namespace corvedit {

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  FindDialog(AppState& app, ViewNavigator& views, Host& host, QWidget* owner);

  QLineEdit* Text() const { return m_text; }

 private:
  void Go();

  AppState& m_app;
  ViewNavigator& m_views;
  Host& m_host;
  QLineEdit* m_text;
  QRadioButton* m_hex;
  QRadioButton* m_ascii;
  QRadioButton* m_asm;
  QRadioButton* m_up;
  QRadioButton* m_down;
  QRadioButton* m_data;
  QRadioButton* m_code;
};

}  // namespace corvedit
