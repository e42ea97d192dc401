/*
 * Builds a small prompt with one line edit and Cancel and OK buttons laid out below it. OK runs
 * the overridden accept(), which checks the text with CheckHexInput and stores the parsed number
 * in m_value. The caller reads Value() once the dialog has been accepted. Widget creation and
 * signal wiring are split into two steps, with wiring done after the buttons exist.
 */
#include "dialogs/hex_value_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/hex_value.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {

HexValueDialog::HexValueDialog(Host& host, const std::string& title, int maxDigits, QWidget* owner)
    : QDialog(owner), m_host(host) {
  CreateWidgets(title, maxDigits);
  ConnectWidgets();
}

void HexValueDialog::CreateWidgets(const std::string& title, int maxDigits) {
  setWindowTitle(QString::fromStdString(title));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ApplyDialogGrey(this);

  // The prompt's controls by id: edit 101 above, "Cancel" (2) on the left and the
  // default "OK" (1) on the right; Tab in reading order: edit, Cancel, OK.
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(ControlName(Control::HexValue));
  // maxLength caps how many characters can be typed; it does not check that they are hex digits.
  m_edit->setMaxLength(maxDigits);
  m_ok = new QPushButton("OK", this);
  m_ok->setObjectName(ControlName(Control::Ok));
  m_ok->setDefault(true);
  m_cancel = new QPushButton("Cancel", this);
  m_cancel->setObjectName(ControlName(Control::Cancel));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_cancel);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addLayout(buttons);
  // A fixed size constraint sizes the dialog to its layout's hint and stops the user from resizing
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(m_edit, m_cancel);
  setTabOrder(m_cancel, m_ok);
}

void HexValueDialog::ConnectWidgets() {
  connect(m_ok, &QPushButton::clicked, this, &HexValueDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &HexValueDialog::reject);
}

// Every path to acceptance, whether the OK click or Enter on the default button, passes this check
// first. On Ignore the dialog stays open silently. On Invalid it shows a message and stays open.
// Only a Value result closes it.
void HexValueDialog::accept() {
  switch (CheckHexInput(ToWindows1252(m_edit->text()), &m_value)) {
    case HexInput::Ignore:
      return;
    case HexInput::Invalid:
      m_host.Message(Owner::Dialog, "Hex characters only.", "Invalid Input");
      return;
    case HexInput::Value:
      QDialog::accept();
      return;
  }
}

}  // namespace corvedit
