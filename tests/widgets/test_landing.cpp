// Where Goto, Find and the follows land in the Code view, through the real frame on the demo
// ROM with a width note at its reset (the user's Insert Flag Status on the first line): the
// listing at the target is the same whichever way the user came, the thumb follows the top,
// Page Up right after a jump lands on an instruction, and F2, F3 and F4 act with the Code
// view active.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include "codeview/code_window.h"
#include "codeview/line_editor_widget.h"
#include "frame_fixture.h"
#include "modal.h"

using namespace corvedit;
using corvedit::testing::Click;
using corvedit::testing::Control;
using corvedit::testing::DriveModal;
using corvedit::testing::Retype;

class LandingTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  CodeWindow* Code() const { return qobject_cast<CodeWindow*>(m_frame->CodeViewWindow()); }
  QString Line(int i) const { return QString::fromLatin1(m_app->code.LineTable[i].text); }

  // Go > Goto, a SNES address in the Code view.
  void Goto(const QString& address) {
    const auto run = DriveModal([this] { MenuItem("&Go", "&Goto...")->trigger(); }, [&](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1026"), address);
      Click(d, "1020");
      Click(d, "1010");
    });
    QVERIFY(run.opened);
    QVERIFY(!run.leftOpen);
  }

  // Presses a key in the Code view as the active window.
  void PressInCode(Qt::Key key) {
    CodeWindow* code = Code();
    code->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(code));
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : code, key);
  }

 private slots:
  void init() {
    StartFrame();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    CopyDemoRom();
    NewProject();
    MenuItem("&View", "&Code")->trigger();
    QVERIFY(Code());
    QVERIFY(QTest::qWaitForWindowExposed(Code()));
    // The reset runs with 8-bit registers: a note on the first line says so.
    const auto run = DriveModal([this] { MenuItem("&Edit", "&Insert Flag Status")->trigger(); },
                                [](QDialog* d) { Click(d, "1"); });
    QVERIFY(!run.leftOpen);
    QCOMPARE(get_FlagCount(), 1);
  }

  void cleanup() { StopFrame(); }

  void gotoAndFindAgainListTheTargetAlike() {
    const QString lda = "008023:\t\tA981\t\t\tLDA #$81";
    const QString sta = "008025:\t\t8D0042\t\t\tSTA $4200";
    // From a place where A is 16 bits...
    Goto("8009");
    QCOMPARE(Line(0), QString("008009:\t\tA90000\t\t\tLDA #$0000"));
    Goto("8023");
    QCOMPARE(Line(0), lda);
    QCOMPARE(Line(1), sta);
    // ... and from one where A is 8 bits.
    Goto("8071");
    Goto("8023");
    QCOMPARE(Line(0), lda);
    QCOMPARE(Line(1), sta);

    // Find A9 81 from 008009, then Find Again from there.
    Goto("8009");
    const auto run = DriveModal([this] { MenuItem("&Go", "&Find...")->trigger(); }, [](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1013"), "A981");
      Click(d, "1014");
      Click(d, "1018");
      Click(d, "1020");
      Click(d, "1010");
    });
    QVERIFY(!run.leftOpen);
    QCOMPARE(m_app->code.CodeTop, 0x23);
    QCOMPARE(Line(0), lda);
    QCOMPARE(Line(1), sta);
    Goto("8009");
    MenuItem("&Go", "Find &Again...")->trigger();
    QCOMPARE(m_app->code.CodeTop, 0x23);
    QCOMPARE(Line(0), lda);
    QCOMPARE(Line(1), sta);
    QVERIFY(m_host->messages.empty());
  }

  void theThumbFollowsTheTopAfterGotoAndFind() {
    QScrollBar* bar = Code()->ScrollBar();
    QCOMPARE(bar->value(), 0);
    const uint32_t size = m_app->rom.RomSize;
    const int32_t limit = static_cast<int32_t>(size) - 16 * m_app->code.VisibleLines;
    // The middle of the image, by its file offset.
    const auto run = DriveModal([this] { MenuItem("&Go", "&Goto...")->trigger(); }, [&](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1026"), QString::number(size / 2, 16));
      Click(d, "1020");
      Click(d, "1011");
      Click(d, "1010");
    });
    QVERIFY(!run.leftOpen);
    QCOMPARE(m_app->code.CodeTop, static_cast<int32_t>(size / 2));
    QCOMPARE(bar->value(), static_cast<int>(int64_t{size / 2} * 100 / limit));
    QVERIFY(bar->value() > 40);
    // Find, back at the start: the thumb goes back up.
    const auto find = DriveModal([this] { MenuItem("&Go", "&Find...")->trigger(); }, [](QDialog* d) {
      Retype(Control<QLineEdit>(d, "1013"), "7818FBC238");  // the first instructions
      Click(d, "1014");
      Click(d, "1017");
      Click(d, "1020");
      Click(d, "1010");
    });
    QVERIFY(!find.leftOpen);
    QCOMPARE(m_app->code.CodeTop, 0);
    QCOMPARE(bar->value(), 0);

    // Find Again with the Code view closed moves its top; the view opens with the thumb there.
    Code()->close();
    QTRY_VERIFY(!m_frame->CodeViewOpen());
    uint32_t at = size * 3 / 4;
    for (uint8_t b : {0xDE, 0xAD, 0xBE, 0xEF}) m_app->rom.RomImage[at++] = b;
    m_app->find.FindPattern = {0xDE, 0xAD, 0xBE, 0xEF};
    m_app->find.FindLength = 4;
    m_app->find.FindDirectionDown = 1;
    m_app->find.FindViewData = 0;
    m_app->code.CodeTop = static_cast<int32_t>(size / 2);
    MenuItem("&Go", "Find &Again...")->trigger();
    QVERIFY(!m_frame->CodeViewOpen());
    const int32_t found = m_app->code.CodeTop;
    QCOMPARE(found, static_cast<int32_t>(size * 3 / 4));
    MenuItem("&View", "&Code")->trigger();
    QVERIFY(Code());
    QCOMPARE(Code()->ScrollBar()->value(), static_cast<int>(int64_t{found} * 100 / limit));
  }

  void pageUpRightAfterAGotoLandsOnAnInstruction() {
    Goto("8071");
    const int32_t target = m_app->code.CodeTop;
    QCOMPARE(target, 0x71);
    PressInCode(Qt::Key_PageUp);
    const int32_t above = m_app->code.CodeTop;
    QVERIFY(above < target);
    // A whole page of instructions above: Page Down comes back to the target exactly.
    PressInCode(Qt::Key_PageDown);
    QCOMPARE(m_app->code.CodeTop, target);
    QCOMPARE(Line(0), QString("008071:\t\tA510\t\t\tLDA $10"));
    PressInCode(Qt::Key_PageUp);
    QCOMPARE(m_app->code.CodeTop, above);
  }

  void functionKeysActOnTheSelectedLineWithTheCodeViewActive() {
    CodeWindow* code = Code();
    QCOMPARE(Line(11), QString("008014:\t\t204780\t\t\tJSR $8047"));
    // A click beside the columns selects line 11 and opens no editor.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(300, 11 * 16 + 8));
    QVERIFY(!code->Editor()->isVisible());
    QCOMPARE(m_app->code.SelectedLine, 11);
    PressInCode(Qt::Key_F3);
    QCOMPARE(m_app->code.CodeTop, 0x47);
    QCOMPARE(m_app->code.CallTrace->Count(), 1);
    PressInCode(Qt::Key_F4);
    QCOMPARE(m_app->code.CodeTop, 0);
    QCOMPARE(m_app->code.CallTrace->Count(), 0);
    PressInCode(Qt::Key_F2);
    QCOMPARE(m_app->code.CodeTop, 0x47);
    QCOMPARE(m_app->code.CallTrace->Count(), 0);
    // F4 needs no line: an empty call trace leaves the view where it is.
    PressInCode(Qt::Key_F4);
    QCOMPARE(m_app->code.CodeTop, 0x47);

    // With the line editor open they act once, on release in the editor.
    code->GoTo(0);
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(400, 11 * 16 + 8));
    QVERIFY(code->Editor()->hasFocus());
    QTest::keyPress(code->Editor(), Qt::Key_F3);
    QCOMPARE(m_app->code.CodeTop, 0);
    QTest::keyRelease(code->Editor(), Qt::Key_F3);
    QCOMPARE(m_app->code.CodeTop, 0x47);
    QCOMPARE(m_app->code.CallTrace->Count(), 1);

    // With another window active, nothing happens.
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClick(m_frame.get(), Qt::Key_F4);
    QCOMPARE(m_app->code.CodeTop, 0x47);
    // The Go menu acts on the selected line wherever the keyboard is.
    MenuItem("&Go", "&Return from Subroutine...")->trigger();
    QCOMPARE(m_app->code.CodeTop, 0);
    MenuItem("&Go", "Follow &Subroutine...")->trigger();
    QCOMPARE(m_app->code.CodeTop, 0x47);
  }
};

QTEST_MAIN(LandingTest)
#include "test_landing.moc"
