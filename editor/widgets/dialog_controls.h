// Controls of a dialog template placed by dialog units, each named by its control id.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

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

}  // namespace corvedit
