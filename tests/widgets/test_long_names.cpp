// Names of up to 64 characters in the Code view: the listing keeps its columns (a name wider
// than its column is drawn cut with an ellipsis), the pointer resting on a cut field shows it
// whole, and clicks and the line editor work on the same pixel columns as ever.
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <string>

#include "code_window_harness.h"
#include "codeview/line_editor_widget.h"
#include "modal.h"

using namespace corvedit;

namespace {

// A name of the longest length, and one that fits the label column exactly.
const std::string kLongName = "main_loop_waits_for_the_vertical_blank_then_runs_the_game_state";  // 63
const std::string kFitting = "ABCDEFGHIJKL";                                                     // 12
const std::string kLongOperand = "sprite_table_of_the_objects_shown_on_the_screen_in_this_frame";  // 61

// Sends the tooltip request a resting pointer makes at `at` and gives back what shows.
QString TooltipAt(QWidget* w, QPoint at) {
  // A tooltip goes a moment after it is hidden.
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) return "(an earlier tooltip stayed)";
  QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class TestLongNames : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;

  // Line 0 at 008000 named by the long name and loading through a long-named absolute
  // operand with an index (LDA $name,x); line 1 at 008003 with a 12-character name.
  static void Fill(CodeWindowHarness& h) {
    QCOMPARE(AddLGLabel(kLongName.c_str(), 0x008000), 0);
    QCOMPARE(AddABLabel(kLongOperand.c_str(), 0x1234), 0);
    QCOMPARE(AddLGLabel(kFitting.c_str(), 0x008003), 0);
    h.Put(0, {0xBD, 0x34, 0x12,  // LDA $sprite_table...,x
              0xEA});            // NOP
  }

 private slots:
  void init() { m_guard = std::make_unique<corvedit::testing::ModalGuard>(); }
  void cleanup() { m_guard.reset(); }

  void longNamesAreDrawnCutWithinTheirColumns() {
    CodeWindowHarness h;
    Fill(h);
    CodeWindow* w = h.Open();
    QVERIFY(w);
    // The model holds the whole names.
    QCOMPARE(QString(h.app.code.LineTable[0].text),
             QString::fromStdString(kLongName + ":\t\tBD3412\t\t\tLDA $" + kLongOperand + ",x"));
    const QImage painted = h.Painted();
    // The label keeps to its 13 cells: nothing between them and the bytes at 168.
    QVERIFY(DarkPixels(painted, QRect(0, 0, 88, 16)) > 0);
    QVERIFY(DarkPixels(painted, QRect(88, 0, 8, 16)) > 0);  // the ellipsis in cell 11
    QCOMPARE(DarkPixels(painted, QRect(104, 0, 64, 16)), 0);
    QVERIFY(DarkPixels(painted, QRect(168, 0, 8, 16)) > 0);
    // The instruction keeps to its 25 cells, ending in the suffix ",x".
    QVERIFY(DarkPixels(painted, QRect(336, 0, 200, 16)) > 0);
    QVERIFY(DarkPixels(painted, QRect(520, 0, 16, 16)) > 0);
    QCOMPARE(DarkPixels(painted, QRect(536, 0, 44, 16)), 0);
    // A name of 12 characters fits and is drawn whole, its colon in cell 12.
    QVERIFY(DarkPixels(painted, QRect(96, 16, 8, 16)) > 0);
    QCOMPARE(DarkPixels(painted, QRect(104, 16, 64, 16)), 0);
  }

  void restingOnACutFieldShowsItWhole() {
    CodeWindowHarness h;
    Fill(h);
    CodeWindow* w = h.Open();
    QVERIFY(w);
    QCOMPARE(TooltipAt(w, QPoint(50, 8)), QString::fromStdString(kLongName));
    QCOMPARE(TooltipAt(w, QPoint(103, 8)), QString::fromStdString(kLongName));
    QCOMPARE(TooltipAt(w, QPoint(400, 8)), QString::fromStdString("LDA $" + kLongOperand + ",x"));
    // The bytes, the gaps between the columns and fields that fit show nothing.
    QCOMPARE(TooltipAt(w, QPoint(200, 8)), QString());
    QCOMPARE(TooltipAt(w, QPoint(140, 8)), QString());
    QCOMPARE(TooltipAt(w, QPoint(50, 16 + 8)), QString());
    QCOMPARE(TooltipAt(w, QPoint(400, 16 + 8)), QString());
  }

  void clicksAndTheEditorKeepTheirPixelColumns() {
    CodeWindowHarness h;
    Fill(h);
    CodeWindow* w = h.Open();
    QVERIFY(w);
    LineEditor* editor = w->Editor();
    // x = 103 is still the label's last pixel: the editor lies over its 104 pixels and holds
    // the whole name with its colon.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(103, 8));
    QCOMPARE(h.app.code.EditColumn, 1);
    QCOMPARE(editor->geometry(), QRect(0, 0, 104, 20));
    QCOMPARE(editor->text(), QString::fromStdString(kLongName + ":"));
    QCOMPARE(editor->selectedText(), editor->text());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(104, 8));
    QCOMPARE(h.app.code.EditColumn, 0);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(535, 8));
    QCOMPARE(h.app.code.EditColumn, 3);
    QCOMPARE(editor->geometry(), QRect(336, 0, 200, 20));
    QCOMPARE(editor->text(), QString::fromStdString("LDA $" + kLongOperand + ",x"));
    // The whole instruction reads back: Enter writes the same bytes and moves on.
    const std::vector<uint8_t> before = h.app.rom.RomImage;
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(h.app.rom.RomImage, before);
    QCOMPARE(h.app.code.SelectedLine, 1);

    // A new name of 64 characters typed over the label column names the line whole.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 8));
    const std::string typed(CORVO_MAX_NAME, 'q');
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromStdString(typed + "overflow"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(GetLabelValue(typed.c_str()), 0x008000);
    QCOMPARE(QString(h.app.code.LineTable[0].text).section('\t', 0, 0), QString::fromStdString(typed + ":"));
    QCOMPARE(TooltipAt(w, QPoint(10, 8)), QString::fromStdString(typed));
  }
};

QTEST_MAIN(TestLongNames)
#include "test_long_names.moc"
