/*
 * Builds the modal Goto dialog: an entry for an address or label, a Data/Code choice and a PC/SNES
 * choice. Unlike Find, it reads no earlier state and sets its defaults itself on each
 * construction. Go copies the entry, converted to Windows-1252, and the two choices into a
 * GotoRequest and passes it to GotoGo, closing only when that returns true.
 */
#include "dialogs/goto_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "search/goto.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {

GotoDialog::GotoDialog(const AppState& app, ViewNavigator& views, Host& host, QWidget* owner)
    : QDialog(owner), m_app(app), m_views(views), m_host(host) {
  setWindowTitle(QStringLiteral("Goto"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFixedSize(DialogUnits(0, 0, 171, 75).size());
  ApplyDialogGrey(this);
  setFont(DialogFont());

  // The controls in the template's order, which is also the tab order: the fields in reading
  // order, then the buttons.
  DialogStatic("Address/Label", DialogUnits(5, 10, 60, 15), this);
  m_entry = DialogEdit(Control::GotoEntry, kGotoTextMax, DialogUnits(57, 10, 105, 10), this);
  DialogStatic("In:", DialogUnits(5, 26, 18, 8), this);
  m_data = DialogRadio("Data", Control::ViewData, DialogUnits(57, 26, 31, 12), this);
  m_code = DialogRadio("Code", Control::ViewCode, DialogUnits(92, 26, 33, 12), this);
  DialogStatic("Address Type:", DialogUnits(5, 40, 48, 8), this);
  m_pc = DialogRadio("PC", Control::GotoPc, DialogUnits(57, 40, 32, 12), this);
  m_snes = DialogRadio("SNES", Control::GotoSnes, DialogUnits(92, 40, 33, 12), this);
  auto* go = DialogButton("Go", Control::Go, DialogUnits(6, 55, 55, 15), this);
  go->setDefault(true);
  auto* cancel = DialogButton("Cancel", Control::Cancel, DialogUnits(111, 55, 55, 15), this);

  // All four radio buttons share one parent, so without these two groups Qt would make them one
  // exclusive set, and checking PC would clear Data.
  auto* view = new QButtonGroup(this);
  view->addButton(m_data);
  view->addButton(m_code);
  auto* type = new QButtonGroup(this);
  type->addButton(m_pc);
  type->addButton(m_snes);
  TabToCheckedButton(view);
  TabToCheckedButton(type);
  setTabOrder(m_entry, m_data);
  setTabOrder(m_data, m_code);
  setTabOrder(m_code, m_pc);
  setTabOrder(m_pc, m_snes);
  setTabOrder(m_snes, go);
  setTabOrder(go, cancel);
  // Data and SNES are checked on every opening.
  m_data->setChecked(true);
  m_snes->setChecked(true);
  m_entry->setFocus();

  connect(go, &QPushButton::clicked, this, &GotoDialog::Go);
  connect(cancel, &QPushButton::clicked, this, &GotoDialog::reject);
}

// A false result from GotoGo leaves the dialog open with the entry and choices unchanged.
void GotoDialog::Go() {
  GotoRequest request;
  request.text = ToWindows1252(m_entry->text());
  request.data = m_data->isChecked();
  request.snes = m_snes->isChecked();
  if (GotoGo(m_app, m_views, m_host, request)) accept();
}

}  // namespace corvedit
