#include "codeview/flag_status_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "codeview/code_nav.h"
#include "widgets/dialog_style.h"

namespace corvedit {
namespace {

QRadioButton* Radio(const QString& text, const char* id, QRect rect, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString::fromLatin1(id));
  radio->setGeometry(rect);
  return radio;
}

}  // namespace

FlagStatusDialog::FlagStatusDialog(bool a8, bool x8, QWidget* owner) : QDialog(owner) {
  CreateWidgets(a8, x8);
  ConnectWidgets();
}

void FlagStatusDialog::CreateWidgets(bool a8, bool x8) {
  setWindowTitle(QStringLiteral("Flag Status"));
  setModal(true);
  setFixedSize(DialogUnits(0, 0, 155, 65).size());
  ApplyDialogGrey(this);

  auto* aBox = new QGroupBox(QStringLiteral("A Status"), this);
  aBox->setGeometry(DialogUnits(7, 3, 78, 25));
  auto* xBox = new QGroupBox(QStringLiteral("X Status"), this);
  xBox->setGeometry(DialogUnits(7, 32, 78, 25));
  m_a8 = Radio(QStringLiteral("8-Bits"), "101", DialogUnits(12, 13, 34, 12), this);
  m_a16 = Radio(QStringLiteral("16-Bits"), "102", DialogUnits(46, 13, 37, 12), this);
  m_x8 = Radio(QStringLiteral("8-Bits"), "103", DialogUnits(12, 41, 33, 12), this);
  m_x16 = Radio(QStringLiteral("16-Bits"), "104", DialogUnits(46, 41, 35, 12), this);
  m_ok = new QPushButton(QStringLiteral("Ok"), this);
  m_ok->setObjectName(QStringLiteral("1"));
  m_ok->setGeometry(DialogUnits(100, 8, 50, 14));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("2"));
  m_cancel->setGeometry(DialogUnits(100, 26, 50, 14));

  // Each pair of radio buttons is a group of its own.
  auto* aGroup = new QButtonGroup(this);
  aGroup->addButton(m_a8);
  aGroup->addButton(m_a16);
  auto* xGroup = new QButtonGroup(this);
  xGroup->addButton(m_x8);
  xGroup->addButton(m_x16);
  (a8 ? m_a8 : m_a16)->setChecked(true);
  (x8 ? m_x8 : m_x16)->setChecked(true);
}

void FlagStatusDialog::ConnectWidgets() {
  connect(m_ok, &QPushButton::clicked, this,
          [this] { done(FlagStatusResult(m_a8->isChecked(), m_x8->isChecked())); });
  connect(m_cancel, &QPushButton::clicked, this, &FlagStatusDialog::reject);
}

void FlagStatusDialog::reject() { done(-1); }

}  // namespace corvedit
