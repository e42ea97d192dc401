// The look every dialog of the program shares but "About this Program": a light-grey
// (0xC0C0C0) background behind the dialog, its buttons and its static texts, and geometry
// given in dialog units of an 8-point "MS Sans Serif" dialog.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <Qt>

#include "widgets/control_ids.h"

class QButtonGroup;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace corvedit {

inline constexpr int kDialogGrey = 0xC0C0C0;

// Paints `dialog` and the buttons and texts on it light grey; edit fields keep the system
// colours.
void ApplyDialogGrey(QWidget* dialog);

// The font dialog units are measured in: a sans-serif of 8 points at 96 dpi (11 pixels,
// 13-pixel lines) with Arial's widths (Liberation Sans, else the system's sans-serif), so
// that texts fit the controls laid out in those units.
QFont DialogFont();

// Dialog units to pixels: a quarter of a 6-pixel average character across, an eighth of a
// 13-pixel line down.
constexpr QRect DialogUnits(int x, int y, int w, int h) {
  return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

// Controls of a dialog template placed by dialog units, each named by its control id.
QPushButton* DialogButton(const char* text, Control id, QRect rect, QWidget* dialog);
// An edit field of at most `limit` characters, 0 for no limit.
QLineEdit* DialogEdit(Control id, int limit, QRect rect, QWidget* dialog);
// A radio button, widened to its text where the style draws it wider than the template.
QRadioButton* DialogRadio(const char* text, Control id, QRect rect, QWidget* dialog);
// A static text without an id.
QLabel* DialogStatic(const char* text, QRect rect, QWidget* dialog, Qt::Alignment align = Qt::AlignLeft);

// Makes a group of radio buttons one Tab stop, on its checked button, as Tab enters a group
// of radio buttons in the platform's own dialogs; the arrow keys move within the group.
void TabToCheckedButton(QButtonGroup* group);

// Qt's styles draw wider check marks and radio circles than the templates allowed for: a
// control whose text would be cut grows to the right.
void FitText(QWidget* control);

// Moves `control` right so that it starts `gap` pixels after `left` ends, where a control
// that grew to its text would otherwise run into it.
void KeepRightOf(QWidget* control, const QWidget* left, int gap);

// Widens `box` (a group box) to hold `control` with `margin` pixels to spare at its right.
void WidenToHold(QWidget* box, const QWidget* control, int margin);

// Fixes the dialog at the template's size, or wider when a control grew past its edge.
void FixDialogSize(QDialog* dialog, QSize templateSize);

}  // namespace corvedit
