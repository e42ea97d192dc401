/*
 * Builds the modal Find dialog and fills it from the search state kept in the application. Go
 * reads the text, the type, the direction and the view from the controls into a FindRequest and
 * passes it to FindGo. The dialog closes only when FindGo returns true. Radio buttons are split
 * into three button groups, one per group box, so that each box has its own checked choice.
 */
#include "dialogs/find_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "search/find.h"
#include "widgets/cp1252_text.h"
#include "widgets/dialog_style.h"

namespace corvedit {
namespace {

// Puts two or three radio buttons into one exclusive QButtonGroup owned by `parent`. A null `c`
// makes a two-button group, as for the direction and the view.
QButtonGroup* Group(QRadioButton* a, QRadioButton* b, QRadioButton* c, QWidget* parent) {
  auto* group = new QButtonGroup(parent);
  group->addButton(a);
  group->addButton(b);
  // Only the type group has a third button.
  if (c) group->addButton(c);
  return group;
}

}  // namespace

FindDialog::FindDialog(AppState& app, ViewNavigator& views, Host& host, QWidget* owner)
    : QDialog(owner), m_app(app), m_views(views), m_host(host) {
  setWindowTitle(QStringLiteral("Find"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  setFixedSize(DialogUnits(0, 0, 208, 80).size());
  ApplyDialogGrey(this);
  setFont(DialogFont());

  // The controls in the template's order; the group boxes come before the buttons drawn on
  // them.
  auto* go = DialogButton("Go", Control::Go, DialogUnits(162, 7, 40, 15), this);
  go->setDefault(true);
  auto* cancel = DialogButton("Cancel", Control::Cancel, DialogUnits(162, 27, 40, 15), this);
  DialogStatic("Find:", DialogUnits(8, 9, 18, 8), this);
  m_text = DialogEdit(Control::FindText, kFindTextMax, DialogUnits(28, 9, 129, 12), this);
  // The validator is parented to the field, so it is deleted with it.
  m_text->setValidator(new Windows1252Validator(m_text));
  (new QGroupBox(QStringLiteral("Type"), this))->setGeometry(DialogUnits(8, 28, 48, 46));
  m_hex = DialogRadio("Hex", Control::FindHex, DialogUnits(13, 41, 36, 8), this);
  m_ascii = DialogRadio("Ascii", Control::FindAscii, DialogUnits(13, 52, 36, 8), this);
  m_asm = DialogRadio("ASM", Control::FindAsm, DialogUnits(13, 63, 36, 8), this);
  (new QGroupBox(QStringLiteral("Direction"), this))->setGeometry(DialogUnits(65, 28, 49, 46));
  m_up = DialogRadio("Up", Control::FindUp, DialogUnits(73, 43, 34, 12), this);
  m_down = DialogRadio("Down", Control::FindDown, DialogUnits(73, 54, 39, 12), this);
  (new QGroupBox(QStringLiteral("In"), this))->setGeometry(DialogUnits(121, 28, 36, 46));
  m_data = DialogRadio("Data", Control::ViewData, DialogUnits(125, 43, 28, 12), this);
  m_code = DialogRadio("Code", Control::ViewCode, DialogUnits(125, 54, 28, 12), this);
  // Group boxes are drawn first, so the buttons placed on them stay clickable.
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->lower();

  // Tab: the fields in reading order (each group one stop, on its checked button), then the
  // buttons.
  for (QButtonGroup* group : {Group(m_hex, m_ascii, m_asm, this), Group(m_up, m_down, nullptr, this),
                              Group(m_data, m_code, nullptr, this)})
    TabToCheckedButton(group);
  setTabOrder(m_text, m_hex);
  setTabOrder(m_hex, m_ascii);
  setTabOrder(m_ascii, m_asm);
  setTabOrder(m_asm, m_up);
  setTabOrder(m_up, m_down);
  setTabOrder(m_down, m_data);
  setTabOrder(m_data, m_code);
  setTabOrder(m_code, go);
  setTabOrder(go, cancel);

  // Any type other than Ascii or Asm checks Hex. The direction is Down only when FindDirectionDown
  // is 1, and the view is Data only when FindViewData is 1; any other value picks Up or Code.
  const FindState& find = m_app.find;
  (find.FindPatternType == FindType::Ascii ? m_ascii : find.FindPatternType == FindType::Asm ? m_asm : m_hex)
      ->setChecked(true);
  (find.FindDirectionDown == 1 ? m_down : m_up)->setChecked(true);
  (find.FindViewData == 1 ? m_data : m_code)->setChecked(true);
  // The stored text is Windows-1252 bytes, so it is converted back to a QString for the field.
  m_text->setText(FromWindows1252(find.FindText));
  // The text is where the user starts typing.
  m_text->selectAll();
  m_text->setFocus();

  connect(go, &QPushButton::clicked, this, &FindDialog::Go);
  connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);
}

// Hex is read as the type when neither Ascii nor Asm is checked. When FindGo returns false the
// dialog stays open with its choices.
void FindDialog::Go() {
  FindRequest request;
  request.text = ToWindows1252(m_text->text());
  request.type = m_ascii->isChecked() ? FindType::Ascii : m_asm->isChecked() ? FindType::Asm : FindType::Hex;
  request.down = m_down->isChecked();
  request.data = m_data->isChecked();
  if (FindGo(m_app, m_views, m_host, request)) accept();
}

}  // namespace corvedit
