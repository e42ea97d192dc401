// The "Rom Info..." dialog: the loaded ROM's internal header in nine lines.
#pragma once

#include <QDialog>

#include "model/rom.h"

namespace corvedit {

class RomInfoDialog : public QDialog {
  Q_OBJECT

 public:
  RomInfoDialog(const Rom& rom, const std::string& romFileName, QWidget* owner);
};

}  // namespace corvedit
