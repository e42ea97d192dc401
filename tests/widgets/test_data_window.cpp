/*
 * Drives a DataWindow over a Harness whose image holds the low byte of each offset. It checks the
 * window's first size and scroll bar, its painted rows against rows drawn here in the listing
 * font, the caret, clicks, typing, wheel and scroll-bar requests, and reopening. Harness fills
 * app.rom and resets the views before Open builds the window over app.data and app.rom. Every test
 * therefore reads an action's result back from the shared DataView fields DataTop, DataCaret,
 * DataRows and CaretInText. Painted, RowOf, ExpectedRow and PixelsOf turn the window into pixels
 * for exact comparison.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "corvo.h"
#include "dataview/data_geometry.h"
#include "dataview/data_window.h"
#include "engine_state.h"
#include "model/app_state.h"
#include "painted.h"
#include "widgets/listing_font.h"

using namespace corvedit;

namespace {

// A Data window over an image counting 0, 1, 2, ..., LoROM.
struct Harness {
  AppState app;
  QPointer<DataWindow> window;

  explicit Harness(uint32_t size = 0x20000) {
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.resize(size);
    // The cast keeps the low byte, so offset 0x123 holds 0x23; rows and typed-over bytes can then
    // be predicted from the offset alone.
    for (uint32_t i = 0; i < size; ++i) app.rom.RomImage[i] = static_cast<uint8_t>(i);
    app.rom.RomSize = size;
    // The views are reset after the image is in place, so Open starts from a fresh DataView sized
    // to this image.
    ResetViews(app);
  }
  // The QPointer is null once the window has been closed and deleted, and deleting null does
  // nothing, so the destructor is correct whether or not Close ran.
  ~Harness() { delete window.data(); }

  DataWindow* Open() {
    window = new DataWindow(app.data, app.rom, nullptr);
    window->show();
    window->activateWindow();
    // A window that never becomes active yields nullptr, so each test's QVERIFY(w) fails instead
    // of sending keys to an inactive window.
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    return window;
  }
  void Close() { corvedit::testing::CloseAsTheUserDoes(window); }
  // The rows as painted, without the window's background or its scroll bar.
  QImage Painted() const { return corvedit::testing::Painted(window); }
};

// A row as the window should paint it: the text one character per 8-pixel cell, blue on
// white, in the listing font.
QImage ExpectedRow(const QString& text, int width) {
  QImage image(width, kDataRowHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QFont font = ListingFont();
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 255));
  const int ascent = QFontMetrics(font).ascent();
  // Spaces are skipped so their cells stay white, as the window leaves blank cells past the end of
  // the image.
  for (int i = 0; i < text.size(); ++i)
    if (text[i] != ' ') painter.drawText(kDataCharWidth * i, ascent, QString(text[i]));
  return image;
}

QImage RowOf(const QImage& painted, int row, int width) {
  // Row n is the band starting at y = n * kDataRowHeight; clicks elsewhere aim at its middle, as 2
  // * 16 + 8 for row 2.
  return painted.copy(0, kDataRowHeight * row, width, kDataRowHeight);
}

int PixelsOf(const QImage& image, QRect area, QColor colour) {
  int count = 0;
  // QRect::bottom and right are inclusive, so QRect(160, 0, 2, 15) counts 2 * 15 = 30 pixels.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++count;
  return count;
}

void Wheel(QWidget* target, QPoint at, int delta) {
  // Only the vertical angle delta is set, with no pixel delta; 120 is one notch and a negative
  // value scrolls towards higher offsets.
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Types a character the keyboard gives as text, as a key press with that text.
void TypeChar(QWidget* target, int key, QChar c) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(target, &release);
}

}  // namespace

class TestDataWindow : public QObject {
  Q_OBJECT

 private slots:
  void firstSizeShowsARowAndTheBar() {
    Harness h;
    DataWindow* w = h.Open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Data"));
    // 74 character cells of 8 pixels plus the 20-pixel scroll bar.
    QVERIFY(w->width() >= 74 * 8 + 20);
    QCOMPARE(h.app.data.DataSize, 0x20000);
    QCOMPARE(h.app.data.DataRows, w->height() / 16);
    QScrollBar* bar = w->ScrollBar();
    QCOMPARE(bar->minimum(), 0);
    // The bar works in percent, 0 to 100, not in rows or bytes.
    QCOMPARE(bar->maximum(), 100);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->geometry().left() >= w->width() - 20);
    QCOMPARE(bar->geometry().right(), w->width() - 1);
    QCOMPARE(bar->height(), w->height());
  }

  void paintsTheRowsBlueOnWhiteAndLeavesTheStrip() {
    // 0x28 bytes make two full rows and a row of 8, so the third row is cut and everything from y
    // = 48 is blank.
    Harness h(0x28);
    DataWindow* w = h.Open();
    QVERIFY(w);
    w->clearFocus();  // no caret over the first byte
    const QImage painted = h.Painted();
    const int width = w->width() - 20;
    // The address column of a LoROM image shows 008000 for offset 0.
    QCOMPARE(RowOf(painted, 0, width),
             ExpectedRow("008000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   ................", width));
    // A row cut by the end of the image: blank cells past it, then rows wholly blank.
    QCOMPARE(RowOf(painted, 2, width), ExpectedRow("008020  20 21 22 23 24 25 26 27                            !\"#$%&'", width));
    // Every pixel below the three rows must be white: the count equals the area, width times the
    // remaining height.
    QCOMPARE(PixelsOf(painted, QRect(0, 48, width, w->height() - 48), Qt::white), width * (w->height() - 48));
    // The 20 pixels at the right are never painted.
    for (int y = 0; y < w->height(); y += 5) {
      QCOMPARE(painted.pixelColor(w->width() - 20, y), QColor(255, 0, 255));
      QCOMPARE(painted.pixelColor(w->width() - 1, y), QColor(255, 0, 255));
    }
    // The column just left of the strip is still painted white.
    QCOMPARE(painted.pixelColor(w->width() - 21, 40), QColor(Qt::white));
  }

  void theCaretShowsWhileFocusedAndInView() {
    Harness h;
    DataWindow* w = h.Open();
    QVERIFY(w);
    // GoTo returns 0 and aligns the top to the caret's row: 0x1234 & ~0xF = 0x1230.
    QCOMPARE(w->GoTo(0x1234), 0);
    QCOMPARE(h.app.data.DataTop, 0x1230);
    QTRY_VERIFY(w->hasFocus());
    h.Painted();
    // The caret sits before byte 4 of the row: the address column takes 8 cells (64 pixels) and
    // each byte 3 cells (24), so 64 + 4 * 24 = 160.
    QCOMPARE(w->CaretRect(), QRect(160, 0, 2, 15));
    const QImage painted = h.Painted();
    QCOMPARE(PixelsOf(painted, QRect(160, 0, 2, 15), Qt::black), 30);
    QCOMPARE(painted.pixelColor(160, 15), QColor(Qt::white));
    QCOMPARE(h.app.data.CaretHidden, 0);

    // Scrolled out of view: hidden.
    w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One single step moves the top by one 16-byte row, which puts the caret's row 0x1230 above
    // the view.
    QCOMPARE(h.app.data.DataTop, 0x1240);
    h.Painted();
    QCOMPARE(w->CaretRect(), QRect());
    QCOMPARE(h.app.data.CaretHidden, 1);
    w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    h.Painted();
    QCOMPARE(w->CaretRect(), QRect(160, 0, 2, 15));

    // Without the focus there is no caret.
    w->clearFocus();
    QVERIFY(!w->hasFocus());
    QCOMPARE(PixelsOf(h.Painted(), QRect(160, 0, 2, 15), Qt::black), 0);
    // An offset equal to the image size is refused with -1 and the caret stays put.
    QCOMPARE(w->GoTo(0x20000), -1);
    QCOMPARE(h.app.data.DataCaret, 0x1234);
  }

  void clicksPlaceTheCaret_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("inText");
    // Row 2 holds offsets 0x20 to 0x2F. Hex clicks hit from x = 65 to 447 and text clicks from 465
    // to 591; x = 64, 450 and 592 miss both columns and leave the preset 0x777.
    QTest::newRow("64") << 64 << 0x777 << 0;
    QTest::newRow("65") << 65 << 0x20 << 0;
    QTest::newRow("447") << 447 << 0x2F << 0;
    QTest::newRow("450") << 450 << 0x777 << 0;
    QTest::newRow("465") << 465 << 0x20 << 1;
    QTest::newRow("591") << 591 << 0x2F << 1;
    QTest::newRow("592") << 592 << 0x777 << 0;
  }

  void clicksPlaceTheCaret() {
    QFETCH(int, x);
    QFETCH(int, caret);
    QFETCH(int, inText);
    Harness h;
    // A caret value no click in row 2 can produce, so a missed click shows as 0x777.
    h.app.data.DataCaret = 0x777;
    DataWindow* w = h.Open();
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 2 * 16 + 8));
    QCOMPARE(h.app.data.DataCaret, caret);
    QCOMPARE(h.app.data.CaretInText, inText);
    QVERIFY(w->hasFocus());
  }

  void keysMoveTheCaretAndTypeOverTheImage() {
    Harness h;
    DataWindow* w = h.Open();
    QVERIFY(w);
    QSignalSpy written(w, &DataWindow::imageWritten);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(70, 8));
    QTest::keyClicks(w, "4");
    // The first digit sets the high half: byte 0 becomes 0x40, and the caret moves to the second
    // digit cell at x = 64 + 8.
    QCOMPARE(h.app.rom.RomImage[0], 0x40);
    h.Painted();
    QCOMPARE(w->CaretRect(), QRect(72, 0, 2, 15));
    // A caret key after one digit: the next digit starts the new byte at its high half.
    QTest::keyClick(w, Qt::Key_Right);
    h.Painted();
    QCOMPARE(w->CaretRect(), QRect(88, 0, 2, 15));
    QTest::keyClicks(w, "1g");
    QCOMPARE(h.app.rom.RomImage[0], 0x40);
    // "1" sets the high half of byte 1 (0x01 -> 0x11) and "g", not a hex digit, changes nothing;
    // "2" then completes 0x12 and advances the caret.
    QCOMPARE(h.app.rom.RomImage[1], 0x11);
    QCOMPARE(h.app.data.DataCaret, 1);
    QTest::keyClicks(w, "2");
    QCOMPARE(h.app.rom.RomImage[1], 0x12);
    QCOMPARE(h.app.data.DataCaret, 2);
    // One signal per accepted digit (4, 1, 2); the refused "g" sends none.
    QCOMPARE(written.count(), 3);
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Left);
    QCOMPARE(h.app.data.DataCaret, 0x11);
    QTest::keyClick(w, Qt::Key_PageDown);
    QCOMPARE(h.app.data.DataCaret, 0x11 + 16 * h.app.data.DataRows);
    QCOMPARE(h.app.data.DataTop, (0x11 + 16 * h.app.data.DataRows) & ~0xF);
    // The bar value is DataTop as a percentage of the last top, the image size minus one page of
    // 16 * DataRows bytes.
    QCOMPARE(w->ScrollBar()->value(), h.app.data.DataTop * 100 / (0x20000 - 16 * h.app.data.DataRows));
    QTest::keyClick(w, Qt::Key_PageUp);
    QTest::keyClick(w, Qt::Key_Up);
    QCOMPARE(h.app.data.DataCaret, 1);
    QCOMPARE(h.app.data.DataTop, 0);
    QTest::keyClick(w, Qt::Key_Home);
    QTest::keyClick(w, Qt::Key_End);
    // Home and End leave the caret where it was.
    QCOMPARE(h.app.data.DataCaret, 1);

    // The character column takes every character, control keys as their codes. Tab is
    // typed, not used to leave the view; Delete types nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(470, 16 + 8));
    QCOMPARE(h.app.data.DataCaret, 0x10);
    QTest::keyClicks(w, "A");
    TypeChar(w, Qt::Key_Eacute, QChar(0xE9));
    TypeChar(w, Qt::Key_unknown, QChar(0x0101));  // no Windows-1252 code: ignored
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete})
      QTest::keyClick(w, key);
    const std::vector<uint8_t> typed(h.app.rom.RomImage.begin() + 0x10, h.app.rom.RomImage.begin() + 0x17);
    // Backspace, Tab, Return and Escape are written as 0x08, 0x09, 0x0D and 0x1B; U+0101 writes
    // nothing, and Delete leaves 0x16 at offset 0x16, where the caret stops.
    QCOMPARE(typed, (std::vector<uint8_t>{0x41, 0xE9, 0x08, 0x09, 0x0D, 0x1B, 0x16}));
    QCOMPARE(h.app.data.DataCaret, 0x16);
    QVERIFY(w->hasFocus());
    QVERIFY(w->isVisible());
    // Three hex digits earlier plus six characters written here.
    QCOMPARE(written.count(), 9);

    // So does a click after one digit.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(70, 8));
    QTest::keyClicks(w, "9");
    // x = 70 + 120 lies (190 - 64) / 24 = 5.25 cells into the hex column, so byte 5.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(70 + 24 * 5, 8));
    QTest::keyClicks(w, "42");
    QCOMPARE(h.app.rom.RomImage[0], 0x90);
    QCOMPARE(h.app.rom.RomImage[5], 0x42);
    // Byte 6 keeps its original 0x06, so the two digits both went into byte 5.
    QCOMPARE(h.app.rom.RomImage[6], 0x06);
  }

  void wheelNotchesScrollThreeRows() {
    Harness h;
    DataWindow* w = h.Open();
    QVERIFY(w);
    Wheel(w, QPoint(200, 50), -120);
    // One notch down scrolls three rows: 3 * 16 = 48.
    QCOMPARE(h.app.data.DataTop, 48);
    // Over the bar too, and never as a thumb move.
    Wheel(w->ScrollBar(), QPoint(5, 50), -240);
    // Two more notches over the bar add six rows: 48 + 96 = 144.
    QCOMPARE(h.app.data.DataTop, 48 * 3);
    const int limit = 0x20000 - 16 * h.app.data.DataRows;
    QCOMPARE(w->ScrollBar()->value(), 48 * 3 * 100 / limit);
    Wheel(w, QPoint(200, 50), 120);
    QCOMPARE(h.app.data.DataTop, 96);
    // Small steps add up to a notch.
    Wheel(w, QPoint(200, 50), -60);
    QCOMPARE(h.app.data.DataTop, 96);
    Wheel(w, QPoint(200, 50), -60);
    QCOMPARE(h.app.data.DataTop, 144);
    for (int i = 0; i < 5; ++i) Wheel(w, QPoint(200, 50), 120);
    // Five notches up from 144 would pass offset 0, so the top stops at 0.
    QCOMPARE(h.app.data.DataTop, 0);
    QCOMPARE(w->ScrollBar()->value(), 0);
  }

  void scrollBarRequests() {
    // A 1 MiB image, so a percentage on the bar spans many rows.
    Harness h(0x100000);
    DataWindow* w = h.Open();
    QVERIFY(w);
    QScrollBar* bar = w->ScrollBar();
    DataView& view = h.app.data;
    const int limit = 0x100000 - 16 * view.DataRows;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.DataTop, 16);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.DataTop, 16 + 16 * view.DataRows);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view.DataTop, 0);

    // Dragging the thumb to the middle, then letting go.
    bar->setSliderDown(true);
    bar->setSliderPosition(50);
    // While the thumb is held, position 50 maps to 50% of the image size (0x80000) and the bar
    // keeps the value 50.
    QCOMPARE(view.DataTop, 0x80000);
    QCOMPARE(bar->value(), 50);
    bar->setSliderDown(false);
    QCOMPARE(view.DataTop, 0x80000);
    // On release the value is recomputed from DataTop against the last top, which differs from 50.
    QCOMPARE(bar->value(), static_cast<int>(0x80000ll * 100 / limit));

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(view.DataTop, limit);
    QCOMPARE(bar->value(), 100);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(view.DataTop, 0);
    QCOMPARE(bar->value(), 0);
  }

  void aTinyImageDoesNotScroll() {
    // 0x20 bytes fill two rows, less than a page, so no request can move the top.
    Harness h(0x20);
    DataWindow* w = h.Open();
    QVERIFY(w);
    for (auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd,
                        QAbstractSlider::SliderToMaximum}) {
      w->ScrollBar()->triggerAction(action);
      QCOMPARE(h.app.data.DataTop, 0);
      QCOMPARE(w->ScrollBar()->value(), 0);
    }
    Wheel(w, QPoint(100, 10), -120);
    QCOMPARE(h.app.data.DataTop, 0);
  }

  void closingAndReopeningKeepsThePlace() {
    Harness h;
    DataWindow* w = h.Open();
    QVERIFY(w);
    w->GoTo(0x4567);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(470, 8));
    h.Close();
    QTRY_VERIFY(h.window.isNull());
    // The text-column click in row 0 moved the caret to the row start 0x4560, and closing keeps
    // both values in app.data.
    QCOMPARE(h.app.data.DataTop, 0x4560);
    QCOMPARE(h.app.data.DataCaret, 0x4560);
    w = h.Open();
    QVERIFY(w);
    QCOMPARE(h.app.data.DataTop, 0x4560);
    QCOMPARE(h.app.data.CaretInText, 1);
    const int limit = 0x20000 - 16 * h.app.data.DataRows;
    QCOMPARE(w->ScrollBar()->value(), 0x4560 * 100 / limit);
    const QImage painted = h.Painted();
    // On LoROM offset 0x4560 shows as 00C560 (0x8000 + 0x4560), and each byte shows its offset's
    // low byte.
    QCOMPARE(RowOf(painted, 0, 160), ExpectedRow("00C560  60 61 62 63", 160));
  }
};

QTEST_MAIN(TestDataWindow)
#include "test_data_window.moc"
