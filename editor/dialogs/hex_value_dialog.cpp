#include "dialogs/hex_value_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/hex_value.h"

namespace corvedit {

HexValueDialog::HexValueDialog(Host& host, const std::string& title, int maxDigits, QWidget* owner)
    : QDialog(owner), m_host(host), m_edit(new QLineEdit(this)) {
  setWindowTitle(QString::fromStdString(title));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(grey);
  setAutoFillBackground(true);

  m_edit->setMaxLength(maxDigits);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(buttons, &QDialogButtonBox::accepted, this, &HexValueDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &HexValueDialog::reject);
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
