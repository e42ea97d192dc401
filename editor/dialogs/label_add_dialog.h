// "Add Label": a name, a hexadecimal address and the kind (direct page, absolute, long).
// ADD adds the label and closes; a refused entry shows its message and stays open.
#pragma once

#include <QDialog>

#include "common/host.h"
#include "model/edit_history.h"

class QLineEdit;
class QRadioButton;

namespace corvedit {

class AddLabelDialog : public QDialog {
  Q_OBJECT

 public:
  // Label changes are recorded in `history`.
  AddLabelDialog(Host& host, EditHistory& history, QWidget* owner);

  QLineEdit* AddressEdit() const { return m_address; }
  QLineEdit* NameEdit() const { return m_name; }

 private:
  void OnAdd();

  Host& m_host;
  EditHistory& m_history;
  QRadioButton* m_directPage;
  QRadioButton* m_absolute;
  QRadioButton* m_long;
  QLineEdit* m_address;
  QLineEdit* m_name;
};

}  // namespace corvedit
