/*
 * Builds a fixed-size dialog that lists the ROM's info lines in a small monospaced font, inside a
 * group box titled with the ROM's file name. The lines come from RomInfoLines, one label each.
 */
#include "dialogs/rom_info_dialog.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "project/rom_info.h"
#include "widgets/dialog_style.h"

namespace corvedit {

RomInfoDialog::RomInfoDialog(const Rom& rom, const std::string& romFileName, QWidget* owner)
    : QDialog(owner) {
  setWindowTitle("Rom Info...");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ApplyDialogGrey(this);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamily("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(8);
  setFont(font);

  // The file name is decoded with the local 8-bit encoding, while the header lines below are
  // decoded as Latin-1.
  auto* outer = new QGroupBox(QString::fromLocal8Bit(romFileName.c_str()), this);
  outer->setObjectName(ControlName(Control::RomInfoGroup));
  auto* inner = new QGroupBox(outer);
  auto* lines = new QVBoxLayout(inner);
  lines->setSpacing(2);
  for (const RomInfoLine& line : RomInfoLines(rom)) {
    auto* label = new QLabel(QString::fromLatin1(line.text.c_str()), inner);
    // Each label's object name is its line's id.
    label->setObjectName(QString::number(line.id));
    lines->addWidget(label);
  }
  (new QVBoxLayout(outer))->addWidget(inner);
  (new QVBoxLayout(this))->addWidget(outer);
  // The dialog takes exactly its layout's size and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace corvedit
