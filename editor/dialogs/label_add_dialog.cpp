/*
 * Builds the modal Add Label dialog: an address field that upper-cases what is typed, a name field
 * and three kind buttons with Long checked. ADD reads the kind and passes both texts, converted to
 * Windows-1252, to AddLabelFromDialog with the host and the edit history. The dialog closes only
 * when that call returns true.
 */
#include "dialogs/label_add_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include "labels/label_rules.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {
namespace {

// The address field turns typed letters into capitals.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  // Rewrites the input in place as capitals and accepts any text, so the validator changes only
  // the case and never refuses a key.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

AddLabelDialog::AddLabelDialog(Host& host, EditHistory& history, QWidget* owner)
    : QDialog(owner), m_host(host), m_history(history) {
  setWindowTitle(QStringLiteral("Add Label"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFont(DialogFont());
  ApplyDialogGrey(this);

  // The three kind buttons have the same parent and no button group, so Qt keeps them mutually
  // exclusive by itself.
  m_directPage = DialogRadio("Direct Page Label", Control::LabelDirectPage, DialogUnits(125, 25, 69, 13), this);
  m_absolute = DialogRadio("Absolute Label", Control::LabelAbsolute, DialogUnits(125, 15, 65, 12), this);
  m_long = DialogRadio("Long Label", Control::LabelLong, DialogUnits(125, 5, 70, 10), this);
  m_address = DialogEdit(Control::LabelAddress, kLabelAddressChars, DialogUnits(60, 5, 60, 15), this);
  // The validator is parented to the address field and is deleted with it.
  m_address->setValidator(new UpperCase(m_address));
  auto* add = DialogButton("ADD", Control::Go, DialogUnits(10, 40, 50, 15), this);
  add->setDefault(true);
  auto* cancel = DialogButton("CANCEL", Control::Cancel, DialogUnits(125, 40, 50, 15), this);
  DialogStatic("ADDRESS", DialogUnits(5, 5, 50, 15), this, Qt::AlignHCenter);
  DialogStatic("LABEL NAME", DialogUnits(5, 20, 50, 15), this, Qt::AlignHCenter);
  m_name = DialogEdit(Control::LabelName, kLabelNameChars, DialogUnits(60, 20, 60, 15), this);
  m_name->setValidator(new Windows1252Validator(m_name));
  // A new dialog always starts with Long as the kind.
  m_long->setChecked(true);
  // The kind is clicked, not reached with Tab.
  for (QWidget* radio : {m_directPage, m_absolute, m_long}) radio->setFocusPolicy(Qt::ClickFocus);
  FixDialogSize(this, DialogUnits(0, 0, 195, 59).size());

  // The fields in reading order, then the buttons.
  setTabOrder(m_address, m_name);
  setTabOrder(m_name, add);
  setTabOrder(add, cancel);
  // The caret starts in the address field, the first stop of the Tab order.
  m_address->setFocus();

  connect(add, &QPushButton::clicked, this, &AddLabelDialog::OnAdd);
  connect(cancel, &QPushButton::clicked, this, &AddLabelDialog::reject);
}

void AddLabelDialog::OnAdd() {
  // Direct Page is the kind whenever neither Long nor Absolute is checked.
  const LabelKind kind = m_long->isChecked()       ? LabelKind::Long
                         : m_absolute->isChecked() ? LabelKind::Absolute
                                                   : LabelKind::DirectPage;
  // A refused entry returns false, so accept() is skipped and the typed fields stay for
  // correction.
  if (AddLabelFromDialog(m_host, m_history, ToWindows1252(m_address->text()), ToWindows1252(m_name->text()), kind))
    accept();
}

}  // namespace corvedit
