// The Code view's own pictures and dialog on a screen of device pixel ratio 2: the Flag
// Status texts show whole and the hand cursor is drawn at twice the pixels.
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "code_window_harness.h"
#include "codeview/flag_status_dialog.h"
#include "dialog_layout.h"

using namespace corvedit;

class ScaledDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void screenIsScaled() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0); }

  void flagStatusTextsShowWhole() {
    FlagStatusDialog dialog(true, false, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.devicePixelRatioF(), 2.0);
    corvedit::testing::CheckTextsWhole(&dialog);
  }

  void handCursorHasTwiceThePixels() {
    CodeWindowHarness h;
    h.Put(0, {0xD0, 0xFE});  // BNE
    CodeWindow* w = h.Open();
    QVERIFY(w);
    // The pointer comes to rest over the branch's instruction.
    const QPoint at(400, 8);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QCOMPARE(h.app.code.HoverLine, 0);
    QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
    const QPixmap hand = w->cursor().pixmap();
    QCOMPARE(hand.size(), QSize(64, 64));
    QCOMPARE(hand.devicePixelRatio(), 2.0);
    QCOMPARE(w->cursor().hotSpot(), QPoint(0, 0));
    // Each pixel of the drawing is a 2 x 2 block: the fingertip's outline at (1, 0) of the
    // drawing covers device pixels (2..3, 0..1).
    const QImage image = hand.toImage();
    for (QPoint p : {QPoint(2, 0), QPoint(3, 0), QPoint(2, 1), QPoint(3, 1)})
      QCOMPARE(image.pixelColor(p), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(1, 0).alpha(), 0);
  }
};

int main(int argc, char** argv) {
  // The whole program draws at twice the pixels, as on a display scaled to 200 %.
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  ScaledDisplayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_scaled_display.moc"
