/*
 * Builds a modal dialog with two radio-button pairs, one for the A width and one for the X width,
 * which start at the widths passed in. Its result code is the value FlagStatusResult makes of the
 * two 8-bit radios when Ok is clicked, or -1 otherwise. The constructor creates the widgets before
 * it connects them, because the connections use the member pointers that creation sets.
 */
#include "codeview/flag_status_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "codeview/code_nav.h"
#include "widgets/dialog_style.h"

namespace corvedit {

FlagStatusDialog::FlagStatusDialog(bool a8, bool x8, QWidget* owner) : QDialog(owner) {
  CreateWidgets(a8, x8);
  ConnectWidgets();
}

void FlagStatusDialog::CreateWidgets(bool a8, bool x8) {
  setWindowTitle(QStringLiteral("Flag Status"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFont(DialogFont());
  ApplyDialogGrey(this);

  auto* aBox = new QGroupBox(QStringLiteral("A Status"), this);
  aBox->setGeometry(DialogUnits(7, 3, 78, 25));
  auto* xBox = new QGroupBox(QStringLiteral("X Status"), this);
  xBox->setGeometry(DialogUnits(7, 32, 78, 25));
  m_a8 = DialogRadio("8-Bits", Control::FlagA8, DialogUnits(12, 13, 34, 12), this);
  m_a16 = DialogRadio("16-Bits", Control::FlagA16, DialogUnits(46, 13, 37, 12), this);
  m_x8 = DialogRadio("8-Bits", Control::FlagX8, DialogUnits(12, 41, 33, 12), this);
  m_x16 = DialogRadio("16-Bits", Control::FlagX16, DialogUnits(46, 41, 35, 12), this);
  m_ok = DialogButton("Ok", Control::Ok, DialogUnits(100, 8, 50, 14), this);
  // As the default button, Ok is the button that Enter presses in the dialog.
  m_ok->setDefault(true);
  m_cancel = DialogButton("Cancel", Control::Cancel, DialogUnits(100, 26, 50, 14), this);
  // A radio that grew to its text pushes its neighbour right, the neighbour widens its box
  // and the box the buttons, so that every text shows whole.
  const int gap = DialogUnits(0, 0, 2, 0).width();
  for (auto [box, narrow, wide] : {std::tuple{aBox, m_a8, m_a16}, std::tuple{xBox, m_x8, m_x16}}) {
    KeepRightOf(wide, narrow, gap);
    WidenToHold(box, wide, gap);
    KeepRightOf(m_ok, box, 2 * gap);
    KeepRightOf(m_cancel, box, 2 * gap);
  }
  FixDialogSize(this, DialogUnits(0, 0, 155, 65).size());

  // Each pair of radio buttons is a group of its own.
  auto* aGroup = new QButtonGroup(this);
  // All four radios share the dialog as parent, so Qt's auto-exclusivity would make them one set;
  // the two groups keep the A choice and the X choice independent.
  aGroup->addButton(m_a8);
  aGroup->addButton(m_a16);
  auto* xGroup = new QButtonGroup(this);
  xGroup->addButton(m_x8);
  xGroup->addButton(m_x16);
  (a8 ? m_a8 : m_a16)->setChecked(true);
  (x8 ? m_x8 : m_x16)->setChecked(true);
  TabToCheckedButton(aGroup);
  TabToCheckedButton(xGroup);
}

void FlagStatusDialog::ConnectWidgets() {
  // Only the 8-bit radios are read: each 16-bit radio is their exclusive partner.
  connect(m_ok, &QPushButton::clicked, this,
          [this] { done(FlagStatusResult(m_a8->isChecked(), m_x8->isChecked())); });
  connect(m_cancel, &QPushButton::clicked, this, &FlagStatusDialog::reject);
}

// Escape and the close box both end in reject, so they give -1 as Cancel does. QDialog's own
// reject would give 0, which would read as a result of A and X both at 16 bits.
void FlagStatusDialog::reject() { done(-1); }

}  // namespace corvedit
