// The look every dialog of the program shares but "About this Program": a light-grey
// (0xC0C0C0) background behind the dialog, its buttons and its static texts, and geometry
// given in dialog units of an 8-point "MS Sans Serif" dialog.
#pragma once

#include <QFont>
#include <QRect>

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

}  // namespace corvedit
