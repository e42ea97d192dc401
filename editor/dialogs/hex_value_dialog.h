// The small prompt for a hexadecimal value ("Enter X Value" and the like).
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

#include "common/host.h"

class QLineEdit;
class QPushButton;

namespace corvedit {

class HexValueDialog : public QDialog {
  Q_OBJECT

 public:
  // `host` shows "Hex characters only." when OK is pressed on text that is not hexadecimal.
  HexValueDialog(Host& host, const std::string& title, int maxDigits, QWidget* owner);

  uint32_t Value() const { return m_value; }
  QLineEdit* Edit() const { return m_edit; }

  void accept() override;

 private:
  void CreateWidgets(const std::string& title, int maxDigits);
  void ConnectWidgets();

  Host& m_host;
  QLineEdit* m_edit = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  uint32_t m_value = 0;
};

}  // namespace corvedit
