#include "dialogs/hex_value_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/hex_value.h"
#include "widgets/dialog_style.h"

namespace corvedit {

HexValueDialog::HexValueDialog(Host& host, const std::string& title, int maxDigits, QWidget* owner)
    : QDialog(owner), m_host(host), m_edit(new QLineEdit(this)) {
  setWindowTitle(QString::fromStdString(title));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ApplyDialogGrey(this);

  // The prompt's controls by id: edit 101 above, "Cancel" (2) on the left and the
  // default "OK" (1) on the right; tab order edit, OK, Cancel.
  m_edit->setObjectName("101");
  m_edit->setMaxLength(maxDigits);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("2");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cancel);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(m_edit, ok);
  setTabOrder(ok, cancel);

  connect(ok, &QPushButton::clicked, this, &HexValueDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &HexValueDialog::reject);
}

void HexValueDialog::accept() {
  switch (CheckHexInput(m_edit->text().toStdString(), &m_value)) {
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
