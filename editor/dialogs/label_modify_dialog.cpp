#include "dialogs/label_modify_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

#include "labels/label_rules.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {

// A limit on typing only: the program may show a longer text (FFFFFFFF for no label), which
// the user can shorten but never lengthen beyond the limit.
class LabelFieldLimit : public QValidator {
 public:
  LabelFieldLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit), m_allowed(limit) {}

  void SetText(QLineEdit* edit, const QString& text) {
    m_allowed = std::max(m_limit, static_cast<int>(text.size()));
    edit->setText(text);
  }

  State validate(QString& input, int&) const override {
    if (input.size() > m_allowed) return Invalid;
    m_allowed = std::max(m_limit, static_cast<int>(input.size()));
    return Acceptable;
  }

 private:
  int m_limit;
  mutable int m_allowed;
};

ModifyLabelDialog::ModifyLabelDialog(Host& host, EditHistory& history, QWidget* owner)
    : QDialog(owner), m_host(host), m_history(history) {
  setWindowTitle(QStringLiteral("Destroy/Modify Label"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFont(DialogFont());
  ApplyDialogGrey(this);

  m_list = new QComboBox(this);
  m_list->setObjectName(ControlName(Control::LabelList));
  // The template's height includes the dropped-down list; the closed box is as tall as Qt
  // draws it.
  const QRect listRect = DialogUnits(65, 15, 120, 31);
  m_list->setGeometry(listRect.x(), listRect.y(), listRect.width(), m_list->sizeHint().height());
  FitText(DialogStatic("Label Name", DialogUnits(5, 15, 55, 10), this));
  FitText(DialogStatic("Label Address", DialogUnits(5, 30, 50, 15), this));
  auto* modify = DialogButton("OK: Modify", Control::LabelModify, DialogUnits(10, 50, 55, 15), this);
  auto* destroy = DialogButton("OK: Destroy", Control::LabelDestroy, DialogUnits(70, 50, 55, 15), this);
  auto* cancel = DialogButton("Cancel", Control::Cancel, DialogUnits(130, 50, 55, 15), this);
  m_address = DialogEdit(Control::LabelValue, 0, DialogUnits(65, 33, 120, 12), this);
  m_addressLimit = new LabelFieldLimit(kLabelAddressChars, m_address);
  m_address->setValidator(m_addressLimit);
  FixDialogSize(this, DialogUnits(0, 0, 197, 66).size());
  // None of the buttons is the default, so that Enter in the list or the field presses none.
  for (QPushButton* button : {modify, destroy, cancel}) button->setAutoDefault(false);
  // The fields in reading order, then the buttons.
  setTabOrder(m_list, m_address);
  setTabOrder(m_address, modify);
  setTabOrder(modify, destroy);
  setTabOrder(destroy, cancel);

  FillList();
  m_list->setFocus();

  // Every choice of the user shows the value, also of the name already selected; filling
  // the list selects its first name without showing its value.
  connect(m_list, &QComboBox::activated, this, &ModifyLabelDialog::ShowSelectedValue);
  connect(modify, &QPushButton::clicked, this, &ModifyLabelDialog::OnModify);
  connect(destroy, &QPushButton::clicked, this, &ModifyLabelDialog::OnDestroy);
  connect(cancel, &QPushButton::clicked, this, &ModifyLabelDialog::reject);
}

void ModifyLabelDialog::FillList(const std::string& name) {
  m_list->clear();
  // Each item keeps the name's own bytes, so that every name is found again as it is.
  for (const std::string& each : LabelListNames())
    m_list->addItem(FromWindows1252(each), QByteArray(each.data(), static_cast<qsizetype>(each.size())));
  const int found = m_list->findData(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  m_list->setCurrentIndex(found >= 0 ? found : m_list->count() > 0 ? 0 : -1);
  ShowSelectedValue();
}

std::string ModifyLabelDialog::SelectedName() const {
  return m_list->currentIndex() < 0 ? std::string() : m_list->currentData().toByteArray().toStdString();
}

void ModifyLabelDialog::ShowSelectedValue() {
  m_addressLimit->SetText(m_address, QString::fromLatin1(LabelValueText(SelectedName()).c_str()));
}

void ModifyLabelDialog::OnModify() {
  const std::string name = SelectedName();
  if (!ModifyLabelFromDialog(m_host, m_history, name, ToWindows1252(m_address->text()))) return;
  FillList(name);
  emit labelsChanged();
}

void ModifyLabelDialog::OnDestroy() {
  const std::string name = SelectedName();
  const std::string next = NameAfterDestroy(LabelListNames(), name);
  DestroyLabelFromDialog(m_history, name);
  FillList(next);
  emit labelsChanged();
}

void ModifyLabelDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter presses the button that has the keyboard, as in the program's other dialogs, and
  // nothing elsewhere.
  if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
  event->accept();
}

}  // namespace corvedit
