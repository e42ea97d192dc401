#include "dialogs/goto_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/goto.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {
namespace {

QRadioButton* Radio(const QString& text, const char* id, QRect rect, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString::fromLatin1(id));
  // The button's text may be a little wider in this font than in the template's.
  rect.setWidth(std::max(rect.width(), radio->sizeHint().width()));
  radio->setGeometry(rect);
  return radio;
}

QLabel* Label(const QString& text, QRect rect, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  return label;
}

}  // namespace

GotoDialog::GotoDialog(ViewNavigator& views, Host& host, QWidget* owner)
    : QDialog(owner), m_views(views), m_host(host) {
  setWindowTitle(QStringLiteral("Goto"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFixedSize(DialogUnits(0, 0, 171, 75).size());
  ApplyDialogGrey(this);
  setFont(DialogFont());

  // The controls in the template's order, which is also the tab order.
  Label(QStringLiteral("Address/Label"), DialogUnits(5, 10, 60, 15), this);
  m_entry = new QLineEdit(this);
  m_entry->setObjectName(QStringLiteral("1026"));
  m_entry->setGeometry(DialogUnits(57, 10, 105, 10));
  m_entry->setMaxLength(kGotoTextMax);
  Label(QStringLiteral("In:"), DialogUnits(5, 26, 18, 8), this);
  m_data = Radio(QStringLiteral("Data"), "1019", DialogUnits(57, 26, 31, 12), this);
  m_code = Radio(QStringLiteral("Code"), "1020", DialogUnits(92, 26, 33, 12), this);
  Label(QStringLiteral("Address Type:"), DialogUnits(5, 40, 48, 8), this);
  m_pc = Radio(QStringLiteral("PC"), "1011", DialogUnits(57, 40, 32, 12), this);
  m_snes = Radio(QStringLiteral("SNES"), "1012", DialogUnits(92, 40, 33, 12), this);
  auto* go = new QPushButton(QStringLiteral("Go"), this);
  go->setObjectName(QStringLiteral("1010"));
  go->setGeometry(DialogUnits(6, 55, 55, 15));
  go->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setGeometry(DialogUnits(111, 55, 55, 15));

  auto* view = new QButtonGroup(this);
  view->addButton(m_data);
  view->addButton(m_code);
  auto* type = new QButtonGroup(this);
  type->addButton(m_pc);
  type->addButton(m_snes);
  setTabOrder(m_entry, m_data);
  setTabOrder(m_data, m_code);
  setTabOrder(m_code, m_pc);
  setTabOrder(m_pc, m_snes);
  setTabOrder(m_snes, go);
  setTabOrder(go, cancel);
  m_data->setChecked(true);
  m_snes->setChecked(true);
  m_entry->setFocus();

  connect(go, &QPushButton::clicked, this, &GotoDialog::Go);
  connect(cancel, &QPushButton::clicked, this, &GotoDialog::reject);
}

void GotoDialog::Go() {
  GotoRequest request;
  request.text = ToWindows1252(m_entry->text());
  request.data = m_data->isChecked();
  request.snes = m_snes->isChecked();
  if (GotoGo(m_views, m_host, request)) accept();
}

}  // namespace corvedit
