// Controls of a dialog template placed by dialog units, each named by its control id, and
// the font and size that make the template's texts fit.
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <algorithm>

namespace corvedit {

inline QPushButton* DialogButton(const char* text, const char* id, QRect rect, QWidget* dialog) {
  auto* button = new QPushButton(QString::fromLatin1(text), dialog);
  button->setObjectName(QString::fromLatin1(id));
  button->setGeometry(rect);
  return button;
}

// An edit field; `limit` characters at most, 0 for no limit.
inline QLineEdit* DialogEdit(const char* id, int limit, QRect rect, QWidget* dialog) {
  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(QString::fromLatin1(id));
  if (limit > 0) edit->setMaxLength(limit);
  edit->setGeometry(rect);
  return edit;
}

// A radio button that is clicked but not reached with Tab.
inline QRadioButton* DialogRadio(const char* text, const char* id, QRect rect, QWidget* dialog) {
  auto* radio = new QRadioButton(QString::fromLatin1(text), dialog);
  radio->setObjectName(QString::fromLatin1(id));
  radio->setGeometry(rect);
  radio->setFocusPolicy(Qt::ClickFocus);
  return radio;
}

// A static text without an id.
inline QLabel* DialogStatic(const char* text, QRect rect, QWidget* dialog, Qt::Alignment align = Qt::AlignLeft) {
  auto* label = new QLabel(QString::fromLatin1(text), dialog);
  label->setAlignment(align | Qt::AlignTop);
  label->setGeometry(rect);
  return label;
}

// The templates were laid out for 8-point "MS Sans Serif", 11 pixels high at 96 dpi; Arial
// (or its metric twin Liberation Sans) at that size is the closest font found everywhere.
inline QFont DialogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(11);
  return font;
}

// Qt's styles draw wider check marks and radio circles than the templates allowed for: a
// control whose text would be cut grows to the right.
inline void FitText(QWidget* control) {
  const int wanted = control->sizeHint().width();
  if (wanted > control->width()) control->resize(wanted, control->height());
}

// Fixes the dialog at the template's size, or wider when a control grew past its edge.
inline void FixDialogSize(QDialog* dialog, QSize templateSize) {
  int right = templateSize.width();
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->geometry().right() + 1 > templateSize.width()) right = std::max(right, child->geometry().right() + 5);
  dialog->setFixedSize(right, templateSize.height());
}

}  // namespace corvedit
