#include "dialogs/label_modify_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

#include "labels/label_rules.h"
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

  FillList();
  ShowSelectedValue();
  m_list->setFocus();

  // Every choice of the user shows the value, also of the name already selected; filling
  // the list selects its first name without showing its value.
  connect(m_list, &QComboBox::activated, this, &ModifyLabelDialog::ShowSelectedValue);
  connect(modify, &QPushButton::clicked, this, &ModifyLabelDialog::OnModify);
  connect(destroy, &QPushButton::clicked, this, &ModifyLabelDialog::OnDestroy);
  connect(cancel, &QPushButton::clicked, this, &ModifyLabelDialog::reject);
}

void ModifyLabelDialog::FillList() {
  m_list->clear();
  for (const std::string& name : LabelListNames()) m_list->addItem(QString::fromLatin1(name.c_str()));
  m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
}

std::string ModifyLabelDialog::SelectedName() const {
  return m_list->currentIndex() < 0 ? std::string() : m_list->currentText().toLatin1().toStdString();
}

void ModifyLabelDialog::ShowSelectedValue() {
  m_addressLimit->SetText(m_address, QString::fromLatin1(LabelValueText(SelectedName()).c_str()));
}

void ModifyLabelDialog::OnModify() {
  if (ModifyLabelFromDialog(m_host, m_history, SelectedName(), m_address->text().toLatin1().toStdString())) FillList();
}

void ModifyLabelDialog::OnDestroy() {
  DestroyLabelFromDialog(m_history, SelectedName());
  FillList();
}

}  // namespace corvedit
