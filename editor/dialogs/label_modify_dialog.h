// "Destroy/Modify Label": every label name in a sorted list, the selected label's value, and
// buttons that give the label a new value or remove it. Both keep the dialog open and fill
// the list again; the address field keeps its text.
#pragma once

#include <QDialog>
#include <string>

#include "common/host.h"
#include "model/edit_history.h"

class QComboBox;
class QLineEdit;

namespace corvedit {

class LabelFieldLimit;

class ModifyLabelDialog : public QDialog {
  Q_OBJECT

 public:
  // Label changes are recorded in `history`.
  ModifyLabelDialog(Host& host, EditHistory& history, QWidget* owner);

  QComboBox* List() const { return m_list; }
  QLineEdit* AddressEdit() const { return m_address; }

 private:
  void FillList();
  void ShowSelectedValue();
  std::string SelectedName() const;
  void OnModify();
  void OnDestroy();

  Host& m_host;
  EditHistory& m_history;
  QComboBox* m_list;
  QLineEdit* m_address;
  LabelFieldLimit* m_addressLimit;
};

}  // namespace corvedit
