// Checks that every text of a dialog shows whole: each radio and check box is at least as wide
// as its text and mark need, each push button's text fits inside its frame, no two of them
// overlap, radios stay inside their group box and everything stays inside the dialog.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

namespace corvedit::testing {

inline void CheckTextsWhole(QDialog* dialog) {
  const QList<QAbstractButton*> controls = dialog->findChildren<QAbstractButton*>();
  const QList<QGroupBox*> boxes = dialog->findChildren<QGroupBox*>();
  const QRect inside(QPoint(0, 0), dialog->size());
  for (QAbstractButton* control : controls) {
    const QByteArray name = control->objectName().toLatin1() + " \"" + control->text().toLatin1() + "\"";
    // A push button's size hint asks for a least width of the style's; its text needs less.
    const int needed = qobject_cast<QPushButton*>(control)
                           ? control->fontMetrics().horizontalAdvance(control->text()) + 8
                           : control->sizeHint().width();
    QVERIFY2(needed <= control->width(), name.constData());
    QVERIFY2(inside.contains(control->geometry()), name.constData());
    for (QAbstractButton* other : controls)
      if (other != control) QVERIFY2(!control->geometry().intersects(other->geometry()), name.constData());
    for (QGroupBox* box : boxes)
      if (box->geometry().contains(control->geometry().center()))
        QVERIFY2(box->geometry().contains(control->geometry()), name.constData());
  }
  for (QGroupBox* box : boxes) {
    QVERIFY(inside.contains(box->geometry()));
    QVERIFY(box->sizeHint().width() <= box->width());
  }
}

}  // namespace corvedit::testing
