// The Code and Data views draw their text in glyph runs; every pixel must be what drawing each
// character on its own cell gives, over whole windows: labels, long operands, the hover line,
// the selected line, every byte value in the Data view's character column. A step moves the
// shown pixels and paints only the rows that changed: what the window shows after any steps
// must be what painting it whole gives.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QBackingStore>
#include <QScrollBar>
#include <QtTest>
#include <cstring>
#include <functional>
#include <random>

#include "code_window_harness.h"
#include "codeview/code_geometry.h"
#include "codeview/line_editor_widget.h"
#include "dataview/data_geometry.h"
#include "dataview/data_nav.h"
#include "dataview/data_window.h"
#include "widgets/cp1252_text.h"
#include "widgets/listing_font.h"

using namespace corvedit;

namespace {

// What the window paints (Painted: over magenta, without children), drawn one character at a
// time: the listing area white, then each character of each line at its cell.
template <typename DrawLines>
QImage CharacterByCharacter(QWidget* window, int rightMargin, DrawLines drawLines) {
  QImage image(window->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, window->width() - rightMargin, window->height()), Qt::white);
  painter.setClipRect(QRect(0, 0, window->width() - rightMargin, window->height()));
  const QFont font = ListingFont();
  painter.setFont(font);
  drawLines(painter, QFontMetrics(font).ascent());
  return image;
}

// Pixels that differ between two images of the same size.
int Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      count += a.pixel(x, y) != b.pixel(x, y);
    }
  return count;
}

// What the window shows: its backing store, where the paints and the moves of pixels went
// (an image, in device pixels, on the offscreen platform).
QImage OnScreen(QWidget* window) {
  QPaintDevice* device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return {};
  QImage image = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(window->devicePixelRatioF());
  return image;
}

// The same window painted whole now, children included.
QImage PaintedWhole(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of `area` (in the window's coordinates; the images are in device pixels) that differ,
// leaving out `skip` (a child whose own caret blinks).
int DifferencesIn(const QImage& a, const QImage& b, const QRect& area, const QRect& skip) {
  if (a.size() != b.size()) return -1;
  const qreal ratio = a.devicePixelRatio();
  const auto device = [ratio](const QRect& r) {
    return QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)), QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1));
  };
  const QRect within = device(area) & a.rect();
  const QRect skipped = skip.isEmpty() ? QRect() : device(skip);
  int count = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      count += !skipped.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// The rows each paint of a window covered, for telling a step that painted one row from one
// that painted them all.
class PaintedRows : public QObject {
 public:
  PaintedRows(QWidget* window, int rowHeight) : m_rowHeight(rowHeight) { window->installEventFilter(this); }
  int rows = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) rows += (rect.height() + m_rowHeight - 1) / m_rowHeight;
    return false;
  }

 private:
  int m_rowHeight;
};

struct Step {
  const char* name;
  std::function<void()> act;
  int mostRowsPainted;  // of the 31 or 21 rows; 0: any
};

}  // namespace

class ListingPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void codeViewLinesAsCharacterByCharacter() {
    CodeWindowHarness h;
    // Labels on lines and operands, a long label padded, long operands, a width change.
    h.Put(0x0000, {0x20, 0x10, 0x80, 0x22, 0x00, 0x90, 0x01, 0xC2, 0x30, 0xA9, 0x34, 0x12,
                   0xBF, 0x56, 0x34, 0x12, 0x5C, 0x00, 0x80, 0x00, 0x54, 0x7E, 0x7F, 0xA5, 0x10});
    AddLGLabel("Start", 0x008000);
    AddLGLabel("Far", 0x019000);
    AddLGLabel("Gr\xFC\xDF" "e\x80", 0x008003);  // Windows-1252 letters and the euro sign
    AddABLabel("Handler", 0x8010);
    AddDPLabel("zp", 0x10);
    CodeWindow* w = h.Open();
    QVERIFY(w);
    w->resize(w->width(), 50 * kCodeLineHeight);
    w->RefreshLines();
    QTest::mouseMove(w, QPoint(10, 300));
    QTest::mouseMove(w, QPoint(400, 8));  // the hover over the first line's call
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 3 * kCodeLineHeight + 8));  // a selected line
    QCoreApplication::processEvents();
    QVERIFY(h.app.code.HoverLine == 0);

    const CodeView& view = h.app.code;
    const QImage expected = CharacterByCharacter(w, kCodeRightMargin, [&](QPainter& p, int ascent) {
      for (int i = 0; i < kMaxCodeLines; ++i) {
        p.setPen(i == view.HoverLine ? QColor(0, 0, 255) : QColor(0, 0, 0));
        const char* text = view.LineTable[i].text;
        int x = 0;
        for (size_t k = 0; k < strnlen(text, sizeof view.LineTable[i].text); ++k) {
          const auto c = static_cast<unsigned char>(text[k]);
          if (c == '\t') {
            x = (x / kCodeTabWidth + 1) * kCodeTabWidth;
            continue;
          }
          if (c != ' ') p.drawText(x, kCodeLineHeight * i + ascent, FromWindows1252(std::string(1, static_cast<char>(c))));
          x += kCodeCharWidth;
        }
      }
    });
    QCOMPARE(Differences(h.Painted(), expected), 0);
  }

  void dataViewRowsAsCharacterByCharacter() {
    AppState app;
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.resize(0x8000);
    // Every byte value, so that the character column shows all of Windows-1252.
    for (uint32_t i = 0; i < app.rom.RomImage.size(); ++i) app.rom.RomImage[i] = static_cast<uint8_t>(i * 7);
    app.rom.RomSize = static_cast<uint32_t>(app.rom.RomImage.size());
    ResetViews(app);
    auto* w = new DataWindow(app.data, app.rom, nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(w->width(), 50 * kDataRowHeight);
    QCoreApplication::processEvents();

    const QImage expected = CharacterByCharacter(w, kDataRightMargin, [&](QPainter& p, int ascent) {
      p.setPen(QColor(0, 0, 255));
      for (int row = 0; row * kDataRowHeight < w->height(); ++row) {
        const DataRowText text = DataRow(app.data, app.rom, row);
        for (int i = 0; i < kDataRowChars; ++i)
          if (text[i] != u' ') p.drawText(kDataCharWidth * i, kDataRowHeight * row + ascent, QString(QChar(text[i])));
      }
      if (const std::optional<CaretPoint> at = PlaceDataCaret(app.data); at && w->hasFocus())
        p.fillRect(QRect(at->x, at->y, kCaretWidth, kCaretHeight), Qt::black);
    });
    QCOMPARE(Differences(corvedit::testing::Painted(w), expected), 0);
    delete w;
  }

  // Steps of every kind over a listing of varied lines, with a row cut by the lower edge, the
  // hover and the line editor: after each, the window shows what painting it whole gives, and
  // the line steps painted the rows that came in and those beside them, not the listing.
  void codeViewStepsShowWhatAWholePaintGives() {
    CodeWindowHarness h;
    std::mt19937 random(11);
    for (uint32_t i = 0; i < 0x4000; ++i) h.app.rom.RomImage[i] = static_cast<uint8_t>(random());
    for (uint32_t a = 0x8000; a < 0x8100; a += 9) AddLGLabel(("L" + std::to_string(a)).c_str(), a);
    for (uint32_t v = 0; v < 0x10000; v += 97) AddABLabel(("A" + std::to_string(v)).c_str(), static_cast<uint16_t>(v));
    CodeWindow* w = h.Open();
    QVERIFY(w);
    w->resize(640, 30 * kCodeLineHeight + 7);
    w->RefreshLines();
    QCoreApplication::processEvents();
    PaintedRows painted(w, kCodeLineHeight);
    const auto key = [w](Qt::Key k) { return [w, k] { QTest::keyClick(w, k); }; };
    const std::vector<Step> steps = {
        {"line down", key(Qt::Key_Down), 4},
        {"line down again", key(Qt::Key_Down), 4},
        {"line up", key(Qt::Key_Up), 4},
        {"bar's line down", [w] { w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 4},
        {"page down", key(Qt::Key_PageDown), 0},
        {"hover on row 6", [w] { QTest::mouseMove(w, QPoint(300, 6 * kCodeLineHeight + 5)); }, 0},
        {"line down under the hover", key(Qt::Key_Down), 10},
        {"hover on row 29", [w] { QTest::mouseMove(w, QPoint(300, 29 * kCodeLineHeight + 5)); }, 0},
        {"line up under the hover", key(Qt::Key_Up), 10},
        {"a field clicked", [w] { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 8 * kCodeLineHeight + 8)); }, 0},
        {"line down with the editor", [w] { w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 0},
        {"a label added and the lines refreshed", [&h, w] {
           AddLGLabel("NewName", 0x808000 | static_cast<uint32_t>(h.app.code.CodeTop & 0x7FFF));
           w->RefreshLines();
         }, 0},
        {"wheel down", [w] {
           QWheelEvent wheel(QPointF(300, 100), w->mapToGlobal(QPointF(300, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
           QCoreApplication::sendEvent(w, &wheel);
         }, 0},
        {"page up", [w] { w->ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }, 0},
    };
    for (const Step& step : steps) {

      painted.rows = 0;
      step.act();
      QCoreApplication::processEvents();
      const int rows = painted.rows;  // before the grab below paints the window whole
      const QRect editor = w->Editor()->isVisible() ? w->Editor()->geometry() : QRect();
      const QRect listing(0, 0, w->width() - kCodeRightMargin, w->height());
      QVERIFY2(DifferencesIn(OnScreen(w), PaintedWhole(w), listing, editor) == 0, step.name);
      if (step.mostRowsPainted > 0)
        QVERIFY2(rows > 0 && rows <= step.mostRowsPainted, qPrintable(QString("%1: %2 rows").arg(step.name).arg(rows)));
    }
  }

  // The same for the Data view: line steps of the bar, the caret moving and scrolling the rows,
  // a digit typed, the focus lost and taken again.
  void dataViewStepsShowWhatAWholePaintGives() {
    AppState app;
    corvedit::testing::ResetEngineState(0x20);
    app.rom.RomImage.resize(0x8000);
    for (uint32_t i = 0; i < app.rom.RomImage.size(); ++i) app.rom.RomImage[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    app.rom.RomSize = static_cast<uint32_t>(app.rom.RomImage.size());
    ResetViews(app);
    auto* w = new DataWindow(app.data, app.rom, nullptr);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->resize(w->width(), 20 * kDataRowHeight + 9);
    QCOMPARE(w->GoTo(0x120), 0);
    QTRY_VERIFY(w->hasFocus());
    QCoreApplication::processEvents();
    PaintedRows painted(w, kDataRowHeight);
    const auto key = [w](Qt::Key k) { return [w, k] { QTest::keyClick(w, k); }; };
    const auto bar = [w](QAbstractSlider::SliderAction action) { return [w, action] { w->ScrollBar()->triggerAction(action); }; };
    const std::vector<Step> steps = {
        {"bar's line down", bar(QAbstractSlider::SliderSingleStepAdd), 4},
        {"bar's line down again", bar(QAbstractSlider::SliderSingleStepAdd), 4},
        {"bar's line up", bar(QAbstractSlider::SliderSingleStepSub), 4},
        {"caret right, back in view a row up", key(Qt::Key_Right), 4},
        {"caret right", key(Qt::Key_Right), 3},
        {"caret down", key(Qt::Key_Down), 4},
        {"a digit typed", [w] { QTest::keyClicks(w, "7"); }, 0},
        {"caret up past the top", [w] {
           for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Up);
         }, 0},
        {"page down", key(Qt::Key_PageDown), 0},
        {"focus lost", [w] { w->clearFocus(); }, 0},
        {"bar's line down without the caret", bar(QAbstractSlider::SliderSingleStepAdd), 4},
        {"focus back", [w] { w->setFocus(); }, 0},
    };
    for (const Step& step : steps) {
      painted.rows = 0;
      step.act();
      QCoreApplication::processEvents();
      const int rows = painted.rows;  // before the grab below paints the window whole
      const QRect listing(0, 0, w->width() - kDataRightMargin, w->height());
      QVERIFY2(DifferencesIn(OnScreen(w), PaintedWhole(w), listing, QRect()) == 0, step.name);
      if (step.mostRowsPainted > 0)
        QVERIFY2(rows > 0 && rows <= step.mostRowsPainted, qPrintable(QString("%1: %2 rows").arg(step.name).arg(rows)));
    }
    delete w;
  }
};

QTEST_MAIN(ListingPaintTest)
#include "test_listing_paint.moc"
