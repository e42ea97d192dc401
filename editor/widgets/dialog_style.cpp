/*
 * Builds the controls of the program's dialogs from template rectangles and then repairs the
 * layout where Qt's styles draw wider than the template allowed for. Each Dialog factory makes a
 * child of the dialog, names it by its control id and places it. FitText, KeepRightOf and
 * WidenToHold then grow or shift single controls. FixDialogSize reads the final geometry of the
 * direct children, so it has to run after the others.
 */
#include "widgets/dialog_style.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace corvedit {

void ApplyDialogGrey(QWidget* dialog) {
  const QColor grey = QColor::fromRgb(kDialogGrey);
  QPalette palette = dialog->palette();
  // Window fills the dialog's background and Button fills push buttons; children that keep their
  // own palette roles inherit both.
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::Button, grey);
  dialog->setPalette(palette);
  // Without this, a widget that is not a top-level window would not paint its Window colour behind
  // its children.
  dialog->setAutoFillBackground(true);
}

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // A pixel size rather than a point size keeps text the same width at any screen dpi, so it fits
  // the dialog-unit rectangles.
  font.setPixelSize(11);
  return font;
}

QPushButton* DialogButton(const char* text, Control id, QRect rect, QWidget* dialog) {
  auto* button = new QPushButton(QString::fromLatin1(text), dialog);
  button->setObjectName(ControlName(id));
  button->setGeometry(rect);
  return button;
}

QLineEdit* DialogEdit(Control id, int limit, QRect rect, QWidget* dialog) {
  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(ControlName(id));
  // A limit of 0 or below leaves QLineEdit's default maximum length in place.
  if (limit > 0) edit->setMaxLength(limit);
  edit->setGeometry(rect);
  return edit;
}

QRadioButton* DialogRadio(const char* text, Control id, QRect rect, QWidget* dialog) {
  auto* radio = new QRadioButton(QString::fromLatin1(text), dialog);
  radio->setObjectName(ControlName(id));
  radio->setGeometry(rect);
  // This runs after setGeometry, so the template width is a floor and the control only ever grows.
  FitText(radio);
  return radio;
}

QLabel* DialogStatic(const char* text, QRect rect, QWidget* dialog, Qt::Alignment align) {
  auto* label = new QLabel(QString::fromLatin1(text), dialog);
  // AlignTop is always added, so text starts at the top of a rectangle taller than one line.
  label->setAlignment(align | Qt::AlignTop);
  label->setGeometry(rect);
  return label;
}

void TabToCheckedButton(QButtonGroup* group) {
  const auto rove = [group] {
    // With no button checked, every button gets ClickFocus and the group has no Tab stop at all.
    for (QAbstractButton* button : group->buttons())
      button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  };
  rove();
  // buttonToggled fires for both the button that turned off and the one that turned on, and each
  // call re-evaluates the whole group. Using the group as the context ends the connection when the
  // group is destroyed.
  QObject::connect(group, &QButtonGroup::buttonToggled, group, rove);
}

void FitText(QWidget* control) {
  const int wanted = control->sizeHint().width();
  // Controls only widen, never shrink: a hint of 90 on an 80-pixel control gives 90 pixels, while
  // a hint of 70 leaves it at 80.
  if (wanted > control->width()) control->resize(wanted, control->height());
}

void KeepRightOf(QWidget* control, const QWidget* left, int gap) {
  // QRect::right() is left + width - 1, hence the + 1: a left control at x 10 and 50 wide ends at
  // 59, so with gap 4 the control starts at 64.
  const int x = left->geometry().right() + 1 + gap;
  if (control->x() < x) control->move(x, control->y());
}

void WidenToHold(QWidget* box, const QWidget* control, int margin) {
  const int right = control->geometry().right() + margin;
  // For example, a box at x 10 that is 100 wide ends at 109. A control ending at 115 with margin 6
  // needs 121, so the width becomes 121 - 10 + 1 = 112.
  if (right > box->geometry().right()) box->resize(right - box->x() + 1, box->height());
}

void FixDialogSize(QDialog* dialog, QSize templateSize) {
  int right = templateSize.width();
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->geometry().right() + 1 > templateSize.width()) right = std::max(right, child->geometry().right() + 5);
  // The height always stays the template's, and the fixed size stops the user from resizing the
  // dialog.
  dialog->setFixedSize(right, templateSize.height());
}

}  // namespace corvedit
