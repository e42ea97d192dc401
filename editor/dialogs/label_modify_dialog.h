// "Destroy/Modify Label": every label name in a sorted list, the selected label's value, and
// buttons that give the label a new value or remove it. Both keep the dialog open and fill
// the list again, with the label just changed selected (after a destroy, the next one) and
// its value in the field; labelsChanged tells the open views at once. No button is the
// default: Enter presses only a button that has the keyboard.
#pragma once

#include <QDialog>
#include <string>

#include "common/host.h"
#include "model/edit_history.h"

class QComboBox;
class QKeyEvent;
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

 signals:
  // A label was modified or destroyed.
  void labelsChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Fills the list again and selects `name` (the first name when it is not there), showing
  // its value.
  void FillList(const std::string& name = std::string());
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
