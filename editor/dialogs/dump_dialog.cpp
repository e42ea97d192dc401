/*
 * Builds a modal dialog with a start field, a line-count field, a "Follow Jumps" box and the Dump
 * and Cancel buttons. Dump hands the two field texts, converted to Windows-1252, and the box's
 * state to DumpFromDialog, and closes the dialog only when that returns true. Cancel closes it
 * through reject.
 */
#include "dialogs/dump_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dump/dump_action.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {

DumpDialog::DumpDialog(const Rom& rom, Host& host, QWidget* owner) : QDialog(owner), m_rom(rom), m_host(host) {
  setWindowTitle(QStringLiteral("Dump Code..."));
  // Takes the context-help button off the title bar.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFont(DialogFont());
  ApplyDialogGrey(this);

  m_start = DialogEdit(Control::DumpStart, kDumpStartChars, DialogUnits(75, 6, 49, 12), this);
  FitText(DialogStatic("Start Dump", DialogUnits(9, 6, 60, 8), this));
  m_count = DialogEdit(Control::DumpCount, kDumpCountChars, DialogUnits(75, 23, 25, 12), this);
  FitText(DialogStatic("# of lines to dump", DialogUnits(9, 23, 60, 8), this));
  m_follow = new QCheckBox(QStringLiteral("Follow Jumps"), this);
  m_follow->setObjectName(ControlName(Control::DumpFollow));
  m_follow->setGeometry(DialogUnits(9, 37, 60, 12));
  FitText(m_follow);
  auto* dump = DialogButton("Dump", Control::Ok, DialogUnits(70, 55, 50, 14), this);
  // As the default button, Dump is pressed by Enter in either field.
  dump->setDefault(true);
  auto* cancel = DialogButton("Cancel", Control::Cancel, DialogUnits(8, 55, 50, 14), this);
  FixDialogSize(this, DialogUnits(0, 0, 131, 74).size());
  // Tab: the fields in reading order, then the buttons from left to right.
  setTabOrder(m_start, m_count);
  setTabOrder(m_count, m_follow);
  setTabOrder(m_follow, cancel);
  setTabOrder(cancel, dump);
  // The dialog opens with the caret in the start field.
  m_start->setFocus();

  connect(dump, &QPushButton::clicked, this, &DumpDialog::OnDump);
  connect(cancel, &QPushButton::clicked, this, &DumpDialog::reject);
}

// A false result from DumpFromDialog skips accept(), so the dialog stays open with every field as
// typed.
void DumpDialog::OnDump() {
  if (DumpFromDialog(m_rom, m_host, ToWindows1252(m_start->text()), ToWindows1252(m_count->text()),
                     m_follow->isChecked()))
    accept();
}

}  // namespace corvedit
