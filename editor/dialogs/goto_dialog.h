// "Goto": a hexadecimal address or a label's name, the view to show it in and whether the
// address is a file offset ("PC") or a SNES address. Every opening starts with "Data",
// "SNES" and an empty entry.
#pragma once

#include <QDialog>

#include "common/host.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

class QLineEdit;
class QRadioButton;

namespace corvedit {

class GotoDialog : public QDialog {
  Q_OBJECT

 public:
  // `app` gives the views' positions an absolute label's bank is taken from.
  GotoDialog(const AppState& app, ViewNavigator& views, Host& host, QWidget* owner);

  QLineEdit* Entry() const { return m_entry; }

 private:
  void Go();

  const AppState& m_app;
  ViewNavigator& m_views;
  Host& m_host;
  QLineEdit* m_entry;
  QRadioButton* m_data;
  QRadioButton* m_code;
  QRadioButton* m_pc;
  QRadioButton* m_snes;
};

}  // namespace corvedit
