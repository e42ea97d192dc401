#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <cstring>
#include <functional>

#include "code_window_harness.h"
#include "codeview/flag_status_dialog.h"
#include "codeview/line_editor_widget.h"
#include "dialog_layout.h"
#include "modal.h"

using namespace corvedit;

namespace {

using corvedit::testing::Click;
using corvedit::testing::DriveModal;

// The Flag Status command, with `steps` on its dialog, which they must close.
void InsertFlagStatus(CodeWindow* w, const std::function<void(QDialog*)>& steps) {
  const auto run = DriveModal([w] { w->HandleCommand(Command::InsertFlagStatus); }, steps);
  QVERIFY(!run.leftOpen);
}

constexpr Command kViewCommands[] = {
    Command::AFlag16,        Command::XFlag16,       Command::InsertFlagStatus, Command::FollowJump,
    Command::FollowSubroutine, Command::ReturnFromSubroutine, Command::ClearCallTrace,
    Command::IncrementCode,  Command::DecrementCode,
};

}  // namespace

class TestCodeWindow : public QObject {
  Q_OBJECT

  // The Flag Status dialog and the scroll bar's menu are driven from timers.
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;

 private slots:
  void init() { m_guard = std::make_unique<corvedit::testing::ModalGuard>(); }
  void cleanup() { m_guard.reset(); }
  void windowIsTheCodeListing();
  void leftClicksAtColumnBounds_data();
  void leftClicksAtColumnBounds();
  void hoverTurnsABranchBlueWithTheHand();
  void rightClicksFollow();
  void visibleLinesFollowTheHeight();
  void scrollBarRequests();
  void scrollBarMenu();
  void wheelScrollsThreeLinesPerNotch();
  void aFlagCommandWithAndWithoutRep();
  void flagStatusDialogControls();
  void flagStatusDialogResults_data();
  void flagStatusDialogResults();
  void flagStatusCommandAddsTheNote();
  void followCommandsAndCallTrace();
  void goToShowsTheOffset();
  void goToBringsTheWindowForward();
  void actionsLiveWithTheWindow();
  void closingAndReopeningKeepsTheTopAndEmptiesTheTrace();
  void editorShowsTheLineUnderItAfterAWidthToggle();
  void editorShowsTheLineUnderItAfterFlagStatus();
  void editorRefillDoesNotTakeAnotherWindowsKeyboard();
  void followBelowARepListsTheTargetSixteenBit();
  void keysRunTheScrollRequests();
  void hoverIsTakenAgainAfterF3AndF4();
  void pageRequestsByClicksNearTheTop();
};

void TestCodeWindow::windowIsTheCodeListing() {
  CodeWindowHarness h;
  h.Put(0, {0xA9, 0x01});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("Code"));
  QCOMPARE(w->size(), QSize(600, 300));
  QCOMPARE(h.app.code.VisibleLines, 18);
  QCOMPARE(QString(h.app.code.LineTable[0].text), QStringLiteral("008000:\t\tA901\t\t\tLDA #$01"));
  QCOMPARE(w->ScrollBar()->minimum(), 0);
  QCOMPARE(w->ScrollBar()->maximum(), 100);
  QVERIFY(w->ScrollBar()->geometry().left() >= 600 - 20);
  QCOMPARE(w->ScrollBar()->geometry().right(), 599);

  const QImage painted = h.Painted();
  // Text on white in the listing; the right 20 pixels are left as they were.
  QVERIFY(DarkPixels(painted, QRect(0, 0, 56, 16)) > 0);
  QVERIFY(DarkPixels(painted, QRect(336, 0, 64, 16)) > 0);
  QCOMPARE(painted.pixelColor(300, 100), QColor(255, 255, 255));
  for (int y = 0; y < 300; y += 7) {
    QCOMPARE(painted.pixelColor(580, y), QColor(255, 0, 255));
    QCOMPARE(painted.pixelColor(599, y), QColor(255, 0, 255));
  }
  QCOMPARE(painted.pixelColor(579, 5), QColor(255, 255, 255));
  // The bytes start at the third tab stop and the instruction at the sixth.
  QCOMPARE(DarkPixels(painted, QRect(104, 0, 64, 16)), 0);
  QVERIFY(DarkPixels(painted, QRect(168, 0, 8, 16)) > 0);
  QCOMPARE(DarkPixels(painted, QRect(200, 0, 136, 16)), 0);
}

void TestCodeWindow::leftClicksAtColumnBounds_data() {
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("field");
  QTest::newRow("103") << 103 << 1 << "008002:";
  QTest::newRow("104") << 104 << 0 << "";
  QTest::newRow("168") << 168 << 0 << "";
  QTest::newRow("169") << 169 << 2 << "A93412";
  QTest::newRow("231") << 231 << 2 << "A93412";
  QTest::newRow("232") << 232 << 0 << "";
  QTest::newRow("336") << 336 << 0 << "";
  QTest::newRow("337") << 337 << 3 << "LDA #$1234";
  QTest::newRow("535") << 535 << 3 << "LDA #$1234";
  QTest::newRow("536") << 536 << 0 << "";
}

void TestCodeWindow::leftClicksAtColumnBounds() {
  QFETCH(int, x);
  QFETCH(int, column);
  QFETCH(QString, field);
  CodeWindowHarness h;
  h.Put(0, {0xC2, 0x20, 0xA9, 0x34, 0x12});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  // An editor is open on line 0's bytes, so that a click outside the columns has one to hide.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 8));
  LineEditor* editor = w->Editor();
  QCOMPARE(editor->geometry(), QRect(168, 0, 72, 20));
  QVERIFY(editor->hasFocus());
  // Line 1 holds the LDA; click in its middle row of pixels.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 16 + 8));
  QCOMPARE(h.app.code.SelectedLine, 1);
  QCOMPARE(h.app.code.EditColumn, column);
  if (column == 0) {
    QCOMPARE(editor->size(), QSize(0, 0));
    // Typing no longer reaches the field that went away.
    QVERIFY(!editor->hasFocus());
    return;
  }
  const QRect expected[4] = {{}, {0, 16, 104, 20}, {168, 16, 72, 20}, {336, 16, 200, 20}};
  QCOMPARE(editor->geometry(), expected[column]);
  QCOMPARE(editor->text(), field);
  QCOMPARE(editor->selectedText(), field);
}

void TestCodeWindow::hoverTurnsABranchBlueWithTheHand() {
  CodeWindowHarness h;
  h.Put(0, {0xD0, 0xFE, 0xEA});  // BNE, then NOP
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QTest::mouseMove(w, QPoint(10, 200));  // the pointer enters away from the lines in question
  QTest::mouseMove(w, QPoint(400, 8));
  QCOMPARE(h.app.code.HoverLine, 0);
  QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
  QCOMPARE(w->cursor().hotSpot(), QPoint(0, 0));
  QImage painted = h.Painted();
  QVERIFY(BluePixels(painted, QRect(0, 0, 560, 16)) > 0);
  QCOMPARE(DarkPixels(painted, QRect(0, 0, 560, 16)), 0);
  QCOMPARE(BluePixels(painted, QRect(0, 16, 560, 16)), 0);

  QTest::mouseMove(w, QPoint(400, 16 + 8));
  QCOMPARE(h.app.code.HoverLine, -1);
  QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
  painted = h.Painted();
  QCOMPARE(BluePixels(painted, QRect(0, 0, 560, 32)), 0);
  QVERIFY(DarkPixels(painted, QRect(0, 0, 560, 16)) > 0);

  // Over the branch but outside the instruction column: no hover.
  QTest::mouseMove(w, QPoint(300, 8));
  QCOMPARE(h.app.code.HoverLine, -1);
}

void TestCodeWindow::rightClicksFollow() {
  CodeWindowHarness h;
  h.Put(0x100, {0x20, 0x00, 0x90,  // 008100 JSR $9000 -> 1000
                0x4C, 0x00, 0xA0,  // 008103 JMP $A000 -> 2000
                0x60,              // 008106 RTS
                0x80, 0x10});      // 008107 BRA
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QCOMPARE(w->GoTo(0x100), 0);
  CodeView& view = h.app.code;

  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(300, 3 * 16 + 8));  // BRA line, x = 300
  QCOMPARE(view.CodeTop, 0x100);

  QTest::mouseMove(w, QPoint(10, 200));
  QTest::mouseMove(w, QPoint(400, 8));
  QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(400, 8));  // JSR
  QCOMPARE(view.CodeTop, 0x1000);
  QCOMPARE(view.CallTrace->Count(), 1);
  QCOMPARE(view.HoverLine, -1);
  QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(view.LineTable[0].offset, 0x1000);
  QCOMPARE(view.SelectedLine, 0);

  w->GoTo(0x100);
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(400, 16 + 8));  // JMP: no record
  QCOMPARE(view.CodeTop, 0x2000);
  QCOMPARE(view.CallTrace->Count(), 1);

  w->GoTo(0x100);
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(400, 2 * 16 + 8));  // RTS: back along the trace
  QCOMPARE(view.CodeTop, 0x100);
  QCOMPARE(view.CallTrace->Count(), 0);
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(400, 2 * 16 + 8));  // empty trace: stays
  QCOMPARE(view.CodeTop, 0x100);
  QCOMPARE(view.SelectedLine, 0);
}

void TestCodeWindow::visibleLinesFollowTheHeight() {
  CodeWindowHarness h;
  CodeWindow* w = h.Open();
  QVERIFY(w);
  auto markStale = [&] {
    for (CodeLine& line : h.app.code.LineTable) std::strcpy(line.text, "stale");
  };
  markStale();
  w->resize(600, 100);
  QTRY_COMPARE(w->height(), 100);
  QCOMPARE(h.app.code.VisibleLines, 6);
  QCOMPARE(QString(h.app.code.LineTable[6].text), QStringLiteral("008006:\t\tEA\t\t\tNOP"));
  QCOMPARE(QString(h.app.code.LineTable[7].text), QStringLiteral("stale"));
  markStale();
  w->resize(600, 400);
  QTRY_COMPARE(w->height(), 400);
  QCOMPARE(h.app.code.VisibleLines, 25);
  QCOMPARE(QString(h.app.code.LineTable[25].text), QStringLiteral("008019:\t\tEA\t\t\tNOP"));
  QCOMPARE(QString(h.app.code.LineTable[26].text), QStringLiteral("stale"));
  QCOMPARE(w->ScrollBar()->height(), 400);

  // Taller than 50 lines: only lines 0 to 49 exist; clicks below them do nothing.
  w->resize(600, 900);
  QTRY_COMPARE(w->height(), 900);
  QCOMPARE(h.app.code.VisibleLines, 56);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 52 * 16));
  QCOMPARE(h.app.code.SelectedLine, 0);
  QCOMPARE(h.app.code.EditColumn, 0);
  QVERIFY(DarkPixels(h.Painted(), QRect(0, 49 * 16, 560, 16)) > 0);
  QCOMPARE(DarkPixels(h.Painted(), QRect(0, 50 * 16, 560, 100)), 0);
}

void TestCodeWindow::scrollBarRequests() {
  CodeWindowHarness h(0x100000);
  h.Put(0, {0x22, 0x00, 0x80, 0x00, 0xA5, 0x10, 0xEA});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QScrollBar* bar = w->ScrollBar();
  CodeView& view = h.app.code;
  for (int i = 0; i < 3; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(view.CodeTop, 7);
  QCOMPARE(bar->value(), 0);
  for (int i = 0; i < 3; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(view.CodeTop, 0);

  // Dragging the thumb to the middle, then letting go.
  bar->setSliderDown(true);
  bar->setSliderPosition(50);
  QCOMPARE(view.CodeTop, 0x80000);
  QCOMPARE(bar->value(), 50);
  QCOMPARE(QString(view.LineTable[0].text).left(7), QStringLiteral("108000:"));
  bar->setSliderDown(false);
  QCOMPARE(view.CodeTop, 0x80000);
  QCOMPARE(bar->value(), static_cast<int>(0x80000ull * 100 / (0x100000 - 16 * 18)));

  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18);
  QCOMPARE(bar->value(), 100);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18 - 18);  // empty history: a byte per line
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(bar->value(), 0);
}

namespace {

// Chooses the item with this text in the scroll bar's own menu, opened at the bar's middle.
void ChooseFromBarMenu(QScrollBar* bar, const QString& item) {
  QTimer::singleShot(0, [item] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
      if (action->text() != item) continue;
      menu->setActiveAction(action);
      QTest::keyClick(menu, Qt::Key_Return);
      return;
    }
    menu->close();
    QFAIL("no such item");
  });
  const QPoint middle(bar->width() / 2, bar->height() / 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, middle, bar->mapToGlobal(middle));
  QApplication::sendEvent(bar, &event);
}

}  // namespace

void TestCodeWindow::scrollBarMenu() {
  CodeWindowHarness h(0x100000);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QScrollBar* bar = w->ScrollBar();
  CodeView& view = h.app.code;
  // "Scroll here" only sets the bar's value; like a released thumb, it snaps back to the
  // place the listing shows.
  ChooseFromBarMenu(bar, QStringLiteral("Scroll here"));
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(bar->value(), 0);
  ChooseFromBarMenu(bar, QStringLiteral("Bottom"));
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18);
  QCOMPARE(bar->value(), 100);
  ChooseFromBarMenu(bar, QStringLiteral("Scroll here"));
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18);
  QCOMPARE(bar->value(), 100);
}

namespace {

// A turn of the wheel by `angle` (120 is one notch away from the user) over `target`.
void Wheel(QWidget* target, int angle, QPoint at) {
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

}  // namespace

void TestCodeWindow::wheelScrollsThreeLinesPerNotch() {
  CodeWindowHarness h(0x100000);
  // Instructions of 4, 2, 1, 3, 2, 4, 1 and 3 bytes at 0, 4, 6, 7, 10, 12, 16 and 17.
  h.Put(0, {0x22, 0x00, 0x80, 0x00, 0xA5, 0x10, 0xEA, 0xAD, 0x00, 0x80,
            0xA5, 0x10, 0x22, 0x00, 0x80, 0x00, 0xEA, 0xAD, 0x00, 0x80});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QScrollBar* bar = w->ScrollBar();
  CodeView& view = h.app.code;
  const QPoint onBar(bar->width() / 2, bar->height() / 2);
  const QPoint onListing(300, 100);

  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(view.CodeTop, 4);
  // Each notch down over the bar steps three instructions, never the thumb's share.
  Wheel(bar, -120, onBar);
  QCOMPARE(view.CodeTop, 10);
  QCOMPARE(bar->value(), 0);
  Wheel(bar, -120, onBar);
  QCOMPARE(view.CodeTop, 17);
  QCOMPARE(view.StepHistory->Count(), 7);
  QCOMPARE(view.LineTable[0].offset, 17);
  QCOMPARE(bar->value(), 0);

  // Over the listing, and in halves as a fine wheel turns: back along the same steps.
  Wheel(w, 60, onListing);
  QCOMPARE(view.CodeTop, 17);
  Wheel(w, 60, onListing);
  QCOMPARE(view.CodeTop, 10);
  Wheel(bar, 120, onBar);
  QCOMPARE(view.CodeTop, 4);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(view.StepHistory->Count(), 0);
  QCOMPARE(QString(view.LineTable[0].text), QStringLiteral("008000:\t\t22008000\t\tJSR $008000"));

  // A notch up at the top stays there; a notch over the line editor scrolls the listing.
  Wheel(bar, 120, onBar);
  QCOMPARE(view.CodeTop, 0);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 8));
  Wheel(w->Editor(), -120, QPoint(5, 5));
  QCOMPARE(view.CodeTop, 7);
  QCOMPARE(w->Editor()->text(), QStringLiteral("AD0080"));
  QCOMPARE(bar->value(), 0);
}

void TestCodeWindow::aFlagCommandWithAndWithoutRep() {
  CodeWindowHarness h;
  h.Put(0x200, {0xC2, 0x20});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QAction* aFlag = h.actions.Action(Command::AFlag16);
  QAction* xFlag = h.actions.Action(Command::XFlag16);
  QVERIFY(!aFlag->isChecked());
  // The frame's checkable action has already flipped when the command arrives.
  aFlag->toggle();
  w->HandleCommand(Command::AFlag16);
  QVERIFY(aFlag->isChecked());
  QCOMPARE(get_aflag(), 0);
  QVERIFY(!xFlag->isChecked());
  aFlag->toggle();
  w->HandleCommand(Command::AFlag16);
  QVERIFY(!aFlag->isChecked());
  QCOMPARE(get_aflag(), 1);
  w->HandleCommand(Command::XFlag16);
  QVERIFY(xFlag->isChecked());
  QCOMPARE(get_xflag(), 0);

  // A REP #$20 on the top line sets A to 16 bits again at once.
  w->GoTo(0x200);
  QVERIFY(aFlag->isChecked());
  w->HandleCommand(Command::AFlag16);
  QVERIFY(aFlag->isChecked());
  QCOMPARE(get_aflag(), 0);
}

void TestCodeWindow::flagStatusDialogControls() {
  FlagStatusDialog dialog(false, true, nullptr);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Flag Status"));
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  auto* a16 = dialog.findChild<QRadioButton*>("102");
  auto* x8 = dialog.findChild<QRadioButton*>("103");
  QVERIFY(a16 && x8);
  QVERIFY(a16->isChecked());
  QVERIFY(x8->isChecked());
  QCOMPARE(a16->text(), QStringLiteral("16-Bits"));
  QCOMPARE(x8->text(), QStringLiteral("8-Bits"));
  QStringList boxes;
  for (auto* box : dialog.findChildren<QGroupBox*>()) boxes << box->title();
  QCOMPARE(boxes, (QStringList{"A Status", "X Status"}));
  // In the dialogs' font the radio texts show whole, with the buttons beside the boxes.
  QCOMPARE(QFontInfo(a16->font()).pixelSize(), 11);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  corvedit::testing::CheckTextsWhole(&dialog);
  // Tab in reading order: each pair on its checked button, then Ok and Cancel.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* ok = dialog.findChild<QWidget*>("1");
  auto* cancel = dialog.findChild<QWidget*>("2");
  QCOMPARE(corvedit::testing::TabWalk(a16, 4), (QList<QWidget*>{x8, ok, cancel, a16}));
}

void TestCodeWindow::flagStatusDialogResults_data() {
  QTest::addColumn<bool>("a8");
  QTest::addColumn<bool>("x8");
  QTest::addColumn<QStringList>("clicks");  // control ids, or "Escape" for the key
  QTest::addColumn<int>("result");
  QTest::newRow("Ok as opened: A 16, X 8") << false << true << QStringList{"1"} << 2;
  QTest::newRow("both 8 bits") << false << true << QStringList{"101", "1"} << 3;
  QTest::newRow("Cancel after changes") << true << true << QStringList{"102", "104", "2"} << -1;
  QTest::newRow("Escape") << true << true << QStringList{"Escape"} << -1;
  QTest::newRow("both 16 bits") << true << true << QStringList{"102", "104", "1"} << 0;
}

void TestCodeWindow::flagStatusDialogResults() {
  QFETCH(bool, a8);
  QFETCH(bool, x8);
  QFETCH(QStringList, clicks);
  QFETCH(int, result);
  FlagStatusDialog dialog(a8, x8, nullptr);
  int got = 0;
  const auto run = DriveModal([&] { got = dialog.exec(); }, [clicks](QDialog* d) {
    for (const QString& id : clicks) {
      if (id == "Escape")
        QTest::keyClick(d, Qt::Key_Escape);
      else
        Click(d, id.toLatin1().constData());
    }
  });
  QVERIFY(!run.leftOpen);
  QCOMPARE(got, result);
}

void TestCodeWindow::flagStatusCommandAddsTheNote() {
  CodeWindowHarness h;
  h.Put(0x300, {0xA9, 0x34, 0x12, 0xA2, 0x00, 0x10});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(0x300);
  QCOMPARE(QString(h.app.code.LineTable[0].text), QStringLiteral("008300:\t\tA934\t\t\tLDA #$34"));
  set_aflag(0);  // A at 16 bits, X at 8 bits

  InsertFlagStatus(w, [](QDialog* d) { Click(d, "1"); });  // "Ok" as opened: A 16, X 8
  QCOMPARE(get_FlagCount(), 1);
  QCOMPARE(GetAstatus(0x300), 0);
  QCOMPARE(GetXstatus(0x300), 1);
  QCOMPARE(QString(h.app.code.LineTable[0].text), QStringLiteral("008300:\t\tA93412\t\t\tLDA #$1234"));

  InsertFlagStatus(w, [](QDialog* d) { Click(d, "2"); });
  QCOMPARE(get_FlagCount(), 1);
  QCOMPARE(GetAstatus(0x300), 0);

  set_aflag(1);
  InsertFlagStatus(w, [](QDialog* d) {
    Click(d, "104");
    Click(d, "1");
  });  // A 8, X 16: result 1
  QCOMPARE(get_FlagCount(), 1);
  QCOMPARE(GetAstatus(0x300), 1);
  QCOMPARE(GetXstatus(0x300), 0);
  QCOMPARE(QString(h.app.code.LineTable[1].text), QStringLiteral("008302:\t\t12A2\t\t\tORA ($A2)"));
}

void TestCodeWindow::followCommandsAndCallTrace() {
  CodeWindowHarness h;
  h.Put(0x100, {0x20, 0x00, 0x90});   // 008100 JSR $9000 -> 1000
  h.Put(0x1000, {0x20, 0x00, 0xA0});  // 009000 JSR $A000 -> 2000
  h.Put(0x2000, {0x7C, 0x00, 0xB0});  // 00A000 JMP ($B000,x)
  h.Put(0x3000, {0x00, 0x00, 0x34, 0xC2});  // table at 00B000: 0000, C234 -> 4234
  CodeWindow* w = h.Open();
  QVERIFY(w);
  CodeView& view = h.app.code;
  w->GoTo(0x100);
  w->HandleCommand(Command::FollowSubroutine);
  QCOMPARE(view.CodeTop, 0x1000);
  w->HandleCommand(Command::FollowSubroutine);
  QCOMPARE(view.CodeTop, 0x2000);

  h.host.hexValues.push_back(std::nullopt);
  w->HandleCommand(Command::FollowJump);
  QCOMPARE(view.CodeTop, 0x2000);
  h.host.hexValues.push_back(2);
  w->HandleCommand(Command::FollowJump);
  QCOMPARE(view.CodeTop, 0x4234);
  QCOMPARE(int(h.host.prompts.size()), 2);
  QCOMPARE(QString::fromStdString(h.host.prompts[1].title), QStringLiteral("Enter X Value"));

  w->HandleCommand(Command::ReturnFromSubroutine);
  QCOMPARE(view.CodeTop, 0x1000);
  w->HandleCommand(Command::ReturnFromSubroutine);
  QCOMPARE(view.CodeTop, 0x100);
  w->HandleCommand(Command::ReturnFromSubroutine);
  QCOMPARE(view.CodeTop, 0x100);

  w->HandleCommand(Command::IncrementCode);
  QCOMPARE(view.CodeTop, 0x101);
  w->HandleCommand(Command::DecrementCode);
  w->HandleCommand(Command::DecrementCode);
  QCOMPARE(view.CodeTop, 0xFF);
  QCOMPARE(view.LineTable[0].offset, 0xFF);

  w->HandleCommand(Command::FollowSubroutine);  // NOP: records the top, stays
  QCOMPARE(view.CallTrace->Count(), 1);
  w->HandleCommand(Command::ClearCallTrace);
  QCOMPARE(view.CallTrace->Count(), 0);
}

void TestCodeWindow::goToShowsTheOffset() {
  CodeWindowHarness h(0x1000);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(w->GoTo(0x1000), -1);
  QCOMPARE(h.app.code.CodeTop, 1);
  QCOMPARE(h.app.code.StepHistory->Count(), 1);
  QCOMPARE(w->GoTo(0), 0);
  QCOMPARE(h.app.code.CodeTop, 0);
  QCOMPARE(h.app.code.StepHistory->Count(), 0);
  // An editor open on line 5 goes while that line lies past the end, and comes back with it.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 5 * 16 + 8));
  QCOMPARE(w->Editor()->geometry(), QRect(168, 80, 72, 20));
  QCOMPARE(w->GoTo(0xFFE), 0);
  QCOMPARE(QString(h.app.code.LineTable[2].text), QString());
  QCOMPARE(DarkPixels(h.Painted(), QRect(0, 32, 560, 16)), 0);
  QVERIFY(DarkPixels(h.Painted(), QRect(0, 16, 560, 16)) > 0);
  QCOMPARE(w->Editor()->size(), QSize(0, 0));
  QVERIFY(!w->Editor()->hasFocus());
  QCOMPARE(h.app.code.EditColumn, 2);
  QCOMPARE(w->GoTo(0x10), 0);
  QCOMPARE(w->Editor()->geometry(), QRect(168, 80, 72, 20));
  QCOMPARE(w->Editor()->text(), QStringLiteral("EA"));
}

void TestCodeWindow::goToBringsTheWindowForward() {
  CodeWindowHarness h;
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QWidget other;
  auto activateOther = [&] {
    other.show();
    other.raise();
    other.activateWindow();
    return QTest::qWaitForWindowActive(&other);
  };
  QVERIFY(activateOther());
  QVERIFY(!w->isActiveWindow());
  QCOMPARE(w->GoTo(0x40), 0);
  QVERIFY(QTest::qWaitForWindowActive(w));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w));

  // With the line editor open, the editor takes the keyboard.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 8));
  QVERIFY(activateOther());
  QCOMPARE(w->GoTo(0x80), 0);
  QVERIFY(QTest::qWaitForWindowActive(w));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Editor()));
  QCOMPARE(h.app.code.CodeTop, 0x80);
}

void TestCodeWindow::actionsLiveWithTheWindow() {
  CodeWindowHarness h;
  for (Command c : kViewCommands) QVERIFY(!h.actions.Action(c)->isEnabled());
  QVERIFY(h.Open());
  for (Command c : kViewCommands) QVERIFY(h.actions.Action(c)->isEnabled());
  QVERIFY(!h.actions.Action(Command::Find)->isEnabled());
  QSignalSpy gone(h.window.data(), &QObject::destroyed);
  h.Close();
  QTRY_VERIFY(h.window.isNull());
  QCOMPARE(gone.count(), 1);
  for (Command c : kViewCommands) QVERIFY(!h.actions.Action(c)->isEnabled());
}

void TestCodeWindow::closingAndReopeningKeepsTheTopAndEmptiesTheTrace() {
  CodeWindowHarness h;
  h.Put(0x100, {0x20, 0x00, 0x90});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(0x100);
  w->HandleCommand(Command::FollowSubroutine);
  QCOMPARE(h.app.code.CodeTop, 0x1000);
  QCOMPARE(h.app.code.CallTrace->Count(), 1);
  h.Close();
  QTRY_VERIFY(h.window.isNull());
  QVERIFY(!h.app.code.CallTrace);
  QVERIFY(!h.app.code.StepHistory);
  QCOMPARE(h.app.code.CodeTop, 0x1000);

  w = h.Open();
  QVERIFY(w);
  QCOMPARE(h.app.code.CodeTop, 0x1000);
  QCOMPARE(h.app.code.LineTable[0].offset, 0x1000);
  QCOMPARE(h.app.code.CallTrace->Count(), 0);
  w->HandleCommand(Command::ReturnFromSubroutine);
  QCOMPARE(h.app.code.CodeTop, 0x1000);
}

namespace {

// Line 1 of this listing at 0x200 reads "12 8D" with A at 8 bits and "8D 00 21" (STA $2100)
// with A at 16 bits.
constexpr uint32_t kShifting = 0x200;

void PutShiftingLines(CodeWindowHarness& h) { h.Put(kShifting, {0xA9, 0x34, 0x12, 0x8D, 0x00, 0x21, 0xEA}); }

}  // namespace

void TestCodeWindow::editorShowsTheLineUnderItAfterAWidthToggle() {
  CodeWindowHarness h;
  PutShiftingLines(h);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(kShifting);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 16 + 8));
  LineEditor* editor = w->Editor();
  QCOMPARE(editor->text(), QStringLiteral("128D"));
  QTest::keyClicks(editor, "EAEA");  // typed, not committed
  const std::vector<uint8_t> before = h.app.rom.RomImage;

  h.actions.Action(Command::AFlag16)->toggle();
  w->HandleCommand(Command::AFlag16);
  QCOMPARE(QString(h.app.code.LineTable[1].text), QStringLiteral("008203:\t\t8D0021\t\t\tSTA $2100"));
  QCOMPARE(editor->text(), QStringLiteral("8D0021"));
  QCOMPARE(editor->selectedText(), QStringLiteral("8D0021"));
  QVERIFY(!editor->isModified());
  QVERIFY(h.app.rom.RomImage == before);
  // Enter now writes what the editor shows, over the line it shows it on.
  QTest::keyClick(editor, Qt::Key_Return);
  QVERIFY(h.app.rom.RomImage == before);
  QCOMPARE(h.app.code.SelectedLine, 2);

  // Back to 8 bits: the editor on line 2 follows the shift again.
  h.actions.Action(Command::AFlag16)->toggle();
  w->HandleCommand(Command::AFlag16);
  QCOMPARE(QString(h.app.code.LineTable[2].text), QStringLiteral("008204:\t\t0021\t\t\tBRK #$21"));
  QCOMPARE(editor->text(), QStringLiteral("0021"));
  QCOMPARE(editor->geometry(), QRect(168, 32, 72, 20));
}

void TestCodeWindow::editorShowsTheLineUnderItAfterFlagStatus() {
  CodeWindowHarness h;
  PutShiftingLines(h);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(kShifting);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(400, 16 + 8));
  LineEditor* editor = w->Editor();
  QCOMPARE(editor->text(), QStringLiteral("ORA ($8D)"));
  QTest::keyClicks(editor, "LDA #$99");

  // "Ok" with A at 16 bits: the note makes line 1 the STA.
  InsertFlagStatus(w, [](QDialog* d) {
    Click(d, "102");
    Click(d, "1");
  });
  QCOMPARE(GetAstatus(kShifting), 0);
  QCOMPARE(editor->text(), QStringLiteral("STA $2100"));
  QCOMPARE(editor->selectedText(), QStringLiteral("STA $2100"));
  QCOMPARE(editor->palette().color(QPalette::Text), QColor(0, 0, 0));

  // Cancel recomputes nothing and leaves the typing alone.
  QTest::keyClicks(editor, "NOP");
  InsertFlagStatus(w, [](QDialog* d) { Click(d, "2"); });
  QCOMPARE(editor->text(), QStringLiteral("NOP"));
}

void TestCodeWindow::editorRefillDoesNotTakeAnotherWindowsKeyboard() {
  CodeWindowHarness h;
  PutShiftingLines(h);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(kShifting);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 8));
  QCOMPARE(w->Editor()->text(), QStringLiteral("A934"));
  QLineEdit other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  other.setFocus();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&other));

  // The image changes under the listing while another window types.
  h.app.rom.RomImage[kShifting] = 0xEA;
  w->RefreshLines();
  QCOMPARE(w->Editor()->text(), QStringLiteral("EA"));
  w->HandleCommand(Command::IncrementCode);
  QCOMPARE(w->Editor()->text(), QStringLiteral("3412"));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&other));
  QTest::keyClicks(QApplication::focusWidget(), "typed");
  QCOMPARE(other.text(), QStringLiteral("typed"));

  // Back in the Code view the editor has the keyboard again.
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Editor()));
}

void TestCodeWindow::followBelowARepListsTheTargetSixteenBit() {
  CodeWindowHarness h;
  h.Put(0x100, {0xA9, 0x12, 0xC2, 0x30, 0x20, 0x00, 0x90});  // LDA #$12, REP #$30, JSR $9000
  h.Put(0x1000, {0xA2, 0x00, 0x00, 0xA9, 0x34, 0x12, 0x60});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  CodeView& view = h.app.code;
  const QString ldx16 = QStringLiteral("009000:\t\tA20000\t\t\tLDX #$0000");
  const QString lda16 = QStringLiteral("009003:\t\tA93412\t\t\tLDA #$1234");

  // By a right click on the call.
  w->GoTo(0x100);
  QVERIFY(!h.actions.Action(Command::AFlag16)->isChecked());
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(400, 2 * 16 + 8));
  QCOMPARE(view.CodeTop, 0x1000);
  QCOMPARE(QString(view.LineTable[0].text), ldx16);
  QCOMPARE(QString(view.LineTable[1].text), lda16);
  QVERIFY(h.actions.Action(Command::AFlag16)->isChecked());
  QVERIFY(h.actions.Action(Command::XFlag16)->isChecked());

  // Go > Return lists the caller with the widths it had before the call.
  w->HandleCommand(Command::ReturnFromSubroutine);
  QCOMPARE(view.CodeTop, 0x100);
  QCOMPARE(QString(view.LineTable[0].text), QStringLiteral("008100:\t\tA912\t\t\tLDA #$12"));

  // By F3 released in the line editor on the call: the editor shows the target's line.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(400, 2 * 16 + 8));
  QCOMPARE(w->Editor()->text(), QStringLiteral("JSR $9000"));
  QTest::keyClick(w->Editor(), Qt::Key_F3);
  QCOMPARE(view.CodeTop, 0x1000);
  QCOMPARE(QString(view.LineTable[1].text), lda16);
  QCOMPARE(w->Editor()->text(), QStringLiteral("RTS"));

  // And F4 back.
  QTest::keyClick(w->Editor(), Qt::Key_F4);
  QCOMPARE(view.CodeTop, 0x100);
  QCOMPARE(QString(view.LineTable[0].text), QStringLiteral("008100:\t\tA912\t\t\tLDA #$12"));
  QVERIFY(!h.actions.Action(Command::AFlag16)->isChecked());
  QCOMPARE(w->Editor()->text(), QStringLiteral("JSR $9000"));
}

void TestCodeWindow::keysRunTheScrollRequests() {
  CodeWindowHarness h(0x100000);
  // Instructions of 4, 2, 1 and 3 bytes at 0, 4, 6 and 7.
  h.Put(0, {0x22, 0x00, 0x80, 0x00, 0xA5, 0x10, 0xEA, 0xAD, 0x00, 0x80});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
  // A click beside the columns hides no editor and leaves the keyboard with the listing.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(300, 8));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w));
  CodeView& view = h.app.code;
  QScrollBar* bar = w->ScrollBar();

  for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Down);
  QCOMPARE(view.CodeTop, 7);
  QCOMPARE(view.StepHistory->Count(), 3);
  for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Up);
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(view.StepHistory->Count(), 0);

  QTest::keyClick(w, Qt::Key_PageDown);
  const int32_t paged = view.CodeTop;
  QCOMPARE(view.StepHistory->Count(), 18);
  QCOMPARE(view.LineTable[0].offset, paged);
  QTest::keyClick(w, Qt::Key_PageUp);
  QCOMPARE(view.CodeTop, 0);

  QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18);
  QCOMPARE(bar->value(), 100);
  QTest::keyClick(w, Qt::Key_PageUp);  // empty history: a byte per line, as the bar does
  QCOMPARE(view.CodeTop, 0x100000 - 16 * 18 - 18);
  QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(bar->value(), 0);
  // Home and End alone are no requests.
  QTest::keyClick(w, Qt::Key_End);
  QCOMPARE(view.CodeTop, 0);
}

void TestCodeWindow::hoverIsTakenAgainAfterF3AndF4() {
  CodeWindowHarness h;
  h.Put(0x100, {0xEA, 0xEA, 0x20, 0x00, 0x90});  // JSR $9000 on line 2; NOPs at the target
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->GoTo(0x100);
  CodeView& view = h.app.code;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 2 * 16 + 8));  // the editor on the call's bytes
  LineEditor* editor = w->Editor();
  QTest::mouseMove(w, QPoint(10, 200));
  QTest::mouseMove(w, QPoint(400, 2 * 16 + 8));
  QCOMPARE(view.HoverLine, 2);
  QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
  const QRect line2(0, 32, 560, 16);
  QVERIFY(BluePixels(h.Painted(), line2) > 0);

  // The pointer does not move: after F3 a NOP lies under it.
  QTest::keyClick(editor, Qt::Key_F3);
  QCOMPARE(view.CodeTop, 0x1000);
  QCOMPARE(view.HoverLine, -1);
  QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(BluePixels(h.Painted(), QRect(0, 0, 560, 300)), 0);

  // After F4 the call is back under it.
  QTest::keyClick(editor, Qt::Key_F4);
  QCOMPARE(view.CodeTop, 0x100);
  QCOMPARE(view.HoverLine, 2);
  QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
  QVERIFY(BluePixels(h.Painted(), line2) > 0);

  // With the pointer gone from the window, a change of the lines leaves no hover behind.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
  w->HandleCommand(Command::IncrementCode);
  QCOMPARE(view.HoverLine, -1);
}

namespace {

// The rectangle of a part of the scroll bar (the trough above or below the thumb, the thumb).
QRect BarPart(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

}  // namespace

void TestCodeWindow::pageRequestsByClicksNearTheTop() {
  CodeWindowHarness h(0x100000);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  w->resize(600, 800);
  QTRY_COMPARE(w->height(), 800);
  QScrollBar* bar = w->ScrollBar();
  CodeView& view = h.app.code;
  QCOMPARE(view.VisibleLines, 50);
  // The thumb keeps its least length, however tall the bar.
  const int thumb = bar->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, bar);
  QCOMPARE(BarPart(bar, QStyle::SC_ScrollBarSlider).height(), thumb);

  // The thumb dragged near the top: 0x8000 shows it at position 3.
  bar->setSliderDown(true);
  bar->setSliderPosition(4);
  bar->setSliderDown(false);
  QCOMPARE(view.CodeTop, 0x8000);
  QCOMPARE(bar->value(), 3);

  const QRect above = BarPart(bar, QStyle::SC_ScrollBarSubPage);
  QVERIFY(above.height() >= 4);
  QTest::mouseClick(bar, Qt::LeftButton, {}, above.center());
  QCOMPARE(view.CodeTop, 0x8000 - 50);  // no history: a byte per line
  QCOMPARE(bar->value(), 3);

  const QRect below = BarPart(bar, QStyle::SC_ScrollBarAddPage);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(below.center().x(), below.top() + 2));
  QCOMPARE(view.CodeTop, 0x8000);
  QCOMPARE(view.StepHistory->Count(), 50);
}

QTEST_MAIN(TestCodeWindow)
#include "test_code_window.moc"
