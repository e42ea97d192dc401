// "Dump Code...": a start address, a number of lines and "Follow Jumps". Dump asks for the
// file, writes the listing and closes; a bad field, a cancelled file dialog or a file that
// could not be written keeps it open.
#pragma once

#include <QDialog>

#include "common/host.h"
#include "model/rom.h"

class QCheckBox;
class QLineEdit;

namespace corvedit {

class DumpDialog : public QDialog {
  Q_OBJECT

 public:
  DumpDialog(const Rom& rom, Host& host, QWidget* owner);

  QLineEdit* StartEdit() const { return m_start; }
  QLineEdit* CountEdit() const { return m_count; }
  QCheckBox* FollowBox() const { return m_follow; }

 private:
  void OnDump();

  const Rom& m_rom;
  Host& m_host;
  QLineEdit* m_start;
  QLineEdit* m_count;
  QCheckBox* m_follow;
};

}  // namespace corvedit
