/*
 * Tests the Code view's in-place line editor through a window harness: each test fills the harness
 * image, opens the window, and clicks a column of a line to show the editor on that field. It then
 * types or presses keys and checks the image bytes, the listing text in LineTable, SelectedLine,
 * CodeTop and the editor's geometry and colour. Enter writes the field and moves the editor one
 * line down, while Escape, Up and Down leave the image as it was. Text that won't assemble or
 * won't fit turns red and beeps on Enter, and F2 to F4 act on release inside the editor.
 */
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QtTest>
#include <vector>

#include "code_window_harness.h"
#include "codeview/line_editor_widget.h"

using namespace corvedit;

namespace {

// Click points inside each field: the editor geometries checked below put the bytes field at x 168
// to 240, the instruction field at 336 to 536 and the label field at 0 to 104.
constexpr int kBytesX = 200;
constexpr int kInstructionX = 400;
constexpr int kLabelX = 50;

int LineY(int line) { return 16 * line + 8; }

// Callers keep offset + count within RomImage, since the iterators are not checked.
std::vector<uint8_t> Bytes(const Rom& rom, uint32_t offset, int count) {
  return {rom.RomImage.begin() + offset, rom.RomImage.begin() + offset + count};
}

// Replaces the editor's (fully selected) text by typing, as the user does.
void Type(LineEditor* editor, const QString& text) { QTest::keyClicks(editor, text); }
void Enter(LineEditor* editor) { QTest::keyClick(editor, Qt::Key_Return); }

// Opens the window and clicks a field of a line, as the user does to start typing there.
LineEditor* OpenEditorAt(CodeWindowHarness& h, int x, int line) {
  CodeWindow* w = h.Open();
  if (!w) return nullptr;
  // This click is what shows the editor on the field under x.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, LineY(line)));
  return w->Editor();
}

}  // namespace

class TestLineEditor : public QObject {
  Q_OBJECT

 private slots:
  void bytesColumnWritesThePairsTyped_data();
  void bytesColumnWritesThePairsTyped();
  void bytesColumnSwallowsOtherCharacters();
  void instructionLongerThanTheOldOne();
  void instructionThatDoesNotAssembleIsRedAndBeeps();
  void branchLineTypedBackAndTyposRefused();
  void bytesThatRunPastTheEndAreRedAndBeep();
  void unchangedLabelWithItsColon();
  void enterOnTheLastVisibleLineThenLineUp();
  void functionKeysReleasedInTheEditorFollow();
  void clipboardAndUndoWork();
  void escapeHidesTheEditorWithoutWriting();
  void upAndDownMoveTheEditorWithoutWriting();
};

void TestLineEditor::bytesColumnWritesThePairsTyped_data() {
  QTest::addColumn<QByteArray>("before");    // the image from offset 0, in hex
  QTest::addColumn<QString>("field");        // the bytes field of line 0 as the editor opens
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("after");     // the image from offset 0 afterwards
  QTest::addColumn<QString>("firstLine");    // lines 0 and 1 of the listing afterwards
  QTest::addColumn<QString>("secondLine");
  QTest::addColumn<QString>("nextField");    // what the editor shows on line 1
  // Two NOP lines where the old instruction began; the editor sits on the second.
  QTest::newRow("EAEA") << QByteArray("AD3412") << "AD3412" << "EAEA" << QByteArray("EAEA12EA")
                        << "008000:\t\tEA\t\t\tNOP" << "008001:\t\tEA\t\t\tNOP" << "EA";
  // An odd last digit is ignored.
  QTest::newRow("A9F") << QByteArray("AD3412") << "AD3412" << "A9F" << QByteArray("A93412")
                       << "008000:\t\tA934\t\t\tLDA #$34" << "008002:\t\t12EA\t\t\tORA ($EA)" << "12EA";
  // Eight digits write four bytes, whatever the old instruction's length.
  QTest::newRow("0102eaEA") << QByteArray("A510606060") << "A510" << "0102eaEA" << QByteArray("0102EAEA60")
                            << "008000:\t\t0102\t\t\tORA ($02,x)" << "008002:\t\tEA\t\t\tNOP" << "EA";
}

void TestLineEditor::bytesColumnWritesThePairsTyped() {
  QFETCH(QByteArray, before);
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QByteArray, after);
  QFETCH(QString, firstLine);
  QFETCH(QString, secondLine);
  QFETCH(QString, nextField);
  CodeWindowHarness h;
  const QByteArray image = QByteArray::fromHex(before);
  // The row's bytes overwrite the harness image from offset 0; bytes past them keep the harness's
  // contents.
  std::copy(image.begin(), image.end(), h.app.rom.RomImage.begin());
  LineEditor* editor = OpenEditorAt(h, kBytesX, 0);
  QVERIFY(editor);
  // The editor opens with its whole field selected, so typing replaces the old text instead of
  // inserting.
  QCOMPARE(editor->selectedText(), field);
  Type(editor, typed);
  QCOMPARE(editor->text(), typed);
  Enter(editor);
  const QByteArray expected = QByteArray::fromHex(after);
  QCOMPARE(Bytes(h.app.rom, 0, int(expected.size())), std::vector<uint8_t>(expected.begin(), expected.end()));
  QCOMPARE(QString(h.app.code.LineTable[0].text), firstLine);
  QCOMPARE(QString(h.app.code.LineTable[1].text), secondLine);
  QCOMPARE(h.app.code.SelectedLine, 1);
  QCOMPARE(editor->geometry(), QRect(168, 16, 72, 20));
  QCOMPARE(editor->text(), nextField);
  QCOMPARE(editor->selectedText(), nextField);
}

// Only hex digits get through while typing, in the case they were typed: from "EXG1z# 9f" the E,
// 1, 9 and f remain.
void TestLineEditor::bytesColumnSwallowsOtherCharacters() {
  CodeWindowHarness h;
  LineEditor* editor = OpenEditorAt(h, kBytesX, 2);
  QVERIFY(editor);
  CodeWindow* w = h.window;
  Type(editor, "EXG1z# 9f");
  QCOMPARE(editor->text(), QStringLiteral("E19f"));
  QTest::keyClick(editor, Qt::Key_Backspace);
  QCOMPARE(editor->text(), QStringLiteral("E19"));
  // The other columns take any character.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kInstructionX, LineY(2)));
  // A click on another field of the same line reopens the editor there with that field selected,
  // so the typed text replaces it whole.
  Type(editor, "LDX #$1");
  QCOMPARE(editor->text(), QStringLiteral("LDX #$1"));
}

// LDA $10 is two bytes and LDA #$1234 three, so the write runs into the next instruction: A5 at
// offset 2 becomes 12, and offset 3 keeps its 20.
void TestLineEditor::instructionLongerThanTheOldOne() {
  CodeWindowHarness h;
  h.Put(0, {0xA5, 0x10, 0xA5, 0x20});
  LineEditor* editor = OpenEditorAt(h, kInstructionX, 0);
  QVERIFY(editor);
  QCOMPARE(editor->selectedText(), QStringLiteral("LDA $10"));
  QCOMPARE(editor->geometry(), QRect(336, 0, 200, 20));
  Type(editor, "LDA #$1234");
  Enter(editor);
  QCOMPARE(Bytes(h.app.rom, 0, 4), (std::vector<uint8_t>{0xA9, 0x34, 0x12, 0x20}));
  QCOMPARE(h.app.code.SelectedLine, 1);
  QCOMPARE(editor->geometry(), QRect(336, 16, 200, 20));
}

void TestLineEditor::instructionThatDoesNotAssembleIsRedAndBeeps() {
  CodeWindowHarness h;
  h.Put(0, {0xA5, 0x10});
  LineEditor* editor = OpenEditorAt(h, kInstructionX, 0);
  QVERIFY(editor);
  CodeWindow* w = h.window;
  const QColor black(0, 0, 0);
  const QColor red(255, 0, 0);
  QCOMPARE(editor->palette().color(QPalette::Text), black);
  Type(editor, "LDQ #$12");
  QCOMPARE(editor->palette().color(QPalette::Text), red);
  // A copy of the whole image, to prove the refused Enter wrote nothing anywhere.
  const std::vector<uint8_t> before = h.app.rom.RomImage;
  Enter(editor);
  QCOMPARE(h.host.beeps, 1);
  QVERIFY(h.app.rom.RomImage == before);
  QCOMPARE(editor->text(), QStringLiteral("LDQ #$12"));
  // A refused line keeps the editor on its line with the typed text, so it can be corrected in
  // place.
  QCOMPARE(h.app.code.SelectedLine, 0);
  QCOMPARE(editor->geometry(), QRect(336, 0, 200, 20));

  // Corrected in place: black again, and Enter writes it.
  editor->selectAll();
  Type(editor, "LDA #$12");
  QCOMPARE(editor->palette().color(QPalette::Text), black);
  Enter(editor);
  // The count stays at 1: an accepted Enter never beeps.
  QCOMPARE(h.host.beeps, 1);
  QCOMPARE(Bytes(h.app.rom, 0, 2), (std::vector<uint8_t>{0xA9, 0x12}));

  // Text in the bytes column is never shown red.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kBytesX, LineY(3)));
  // The bytes column is not checked while typing, so it stays black.
  Type(editor, "12");
  QCOMPARE(editor->palette().color(QPalette::Text), black);
}

// The user's way through a branch: the field opens on the target the listing shows, stays
// black, and Enter writes the same bytes. A name no label has, typed over the next line,
// turns red, beeps on Enter and leaves the image alone.
void TestLineEditor::branchLineTypedBackAndTyposRefused() {
  CodeWindowHarness h;
  // The branch target is the address after the two-byte instruction plus the displacement: 008002
  // + 6 = 008008.
  h.Put(0, {0xD0, 0x06, 0xA5, 0x10});  // BNE $8008, LDA $10
  LineEditor* editor = OpenEditorAt(h, kInstructionX, 0);
  QVERIFY(editor);
  const QColor black(0, 0, 0);
  const QColor red(255, 0, 0);
  QCOMPARE(editor->selectedText(), QStringLiteral("BNE $8008"));
  QCOMPARE(editor->palette().color(QPalette::Text), black);
  const std::vector<uint8_t> before = h.app.rom.RomImage;
  // Typing nothing and pressing Enter assembles the shown text back to D0 06, so the image stays
  // the same and the editor moves on.
  Enter(editor);
  QCOMPARE(h.host.beeps, 0);
  QVERIFY(h.app.rom.RomImage == before);
  QCOMPARE(h.app.code.SelectedLine, 1);
  QCOMPARE(editor->text(), QStringLiteral("LDA $10"));

  int beeps = 0;
  // Each of these fails to assemble. BNE $9000 from 008002 would need 0x9000 - 0x8004 = 0xFFC,
  // which is outside a signed byte.
  for (const QString& typo : {QStringLiteral("LDA $xyz"), QStringLiteral("JMP $Nowhere"), QStringLiteral("BNE $9000")}) {
    editor->selectAll();
    Type(editor, typo);
    QCOMPARE(editor->palette().color(QPalette::Text), red);
    Enter(editor);
    QCOMPARE(h.host.beeps, ++beeps);
    QVERIFY(h.app.rom.RomImage == before);
    QCOMPARE(h.app.code.SelectedLine, 1);
    QCOMPARE(editor->text(), typo);
  }
  // A branch target typed on this line is read from this line's address.
  editor->selectAll();
  // From 008002 the displacement is 0x8000 - 0x8004 = -4, written as FC after the BRA opcode 80.
  Type(editor, "BRA $8000");
  QCOMPARE(editor->palette().color(QPalette::Text), black);
  Enter(editor);
  QCOMPARE(Bytes(h.app.rom, 2, 2), (std::vector<uint8_t>{0x80, 0xFC}));
}

// At the end of the image, bytes that do not all fit are refused as an invalid line is: red,
// a beep, and the image unchanged; what fits whole is written.
void TestLineEditor::bytesThatRunPastTheEndAreRedAndBeep() {
  CodeWindowHarness h(0x1000);
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QCOMPARE(w->GoTo(0xFFE), 0);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kBytesX, LineY(0)));
  auto* editor = w->findChild<LineEditor*>();
  QVERIFY(editor && editor->isVisible());
  const QColor black(0, 0, 0);
  const QColor red(255, 0, 0);
  const std::vector<uint8_t> before = h.app.rom.RomImage;
  struct Attempt {
    int column;
    const char* text;
  };
  // Four bytes typed in the bytes column and a three-byte LDA in the instruction column both run
  // past the two bytes left.
  for (const Attempt& a : {Attempt{kBytesX, "11223344"}, Attempt{kInstructionX, "LDA $1234"}}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(a.column, LineY(0)));
    editor->selectAll();
    Type(editor, a.text);
    QCOMPARE(editor->palette().color(QPalette::Text), red);
    // The count is read before each Enter, so each refused attempt must add exactly one beep.
    const int beeps = h.host.beeps;
    Enter(editor);
    QCOMPARE(h.host.beeps, beeps + 1);
    QVERIFY(h.app.rom.RomImage == before);
    QCOMPARE(editor->text(), QString(a.text));
    QCOMPARE(h.app.code.SelectedLine, 0);
  }
  editor->selectAll();
  // LDA #$12 assembles to two bytes (A9 12) here, which fit exactly at 0xFFE and 0xFFF.
  Type(editor, "LDA #$12");
  QCOMPARE(editor->palette().color(QPalette::Text), black);
  Enter(editor);
  QCOMPARE(Bytes(h.app.rom, 0xFFE, 2), (std::vector<uint8_t>{0xA9, 0x12}));
  // The two refused attempts gave the two beeps; the accepted write added none.
  QCOMPARE(h.host.beeps, 2);
}

void TestLineEditor::unchangedLabelWithItsColon() {
  CodeWindowHarness h;
  LineEditor* editor = OpenEditorAt(h, kLabelX, 0);
  QVERIFY(editor);
  // The label field of a line without a label shows its address followed by a colon.
  QCOMPARE(editor->selectedText(), QStringLiteral("008000:"));
  QCOMPARE(editor->geometry(), QRect(0, 0, 104, 20));
  Enter(editor);
  // Enter on the unchanged text defines a label named with that colon, valued at the line's
  // address. The listing then shows it followed by its own colon, hence "::".
  QCOMPARE(GetLabelValue("008000:"), 0x008000);
  QCOMPARE(QString(h.app.code.LineTable[0].text), QStringLiteral("008000::\t\tEA\t\t\tNOP"));
  QCOMPARE(editor->text(), QStringLiteral("008001:"));
  QCOMPARE(editor->geometry(), QRect(0, 16, 104, 20));
}

void TestLineEditor::enterOnTheLastVisibleLineThenLineUp() {
  CodeWindowHarness h;
  h.Put(0, {0xAD, 0x34, 0x12});
  CodeWindow* w = h.Open();
  QVERIFY(w);
  QCOMPARE(h.app.code.VisibleLines, 18);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kBytesX, LineY(17)));
  const int32_t last = h.app.code.LineTable[17].offset;
  Enter(w->Editor());
  QCOMPARE(h.app.code.CodeTop, 3);
  QCOMPARE(h.app.code.SelectedLine, 17);
  QCOMPARE(h.app.code.LineTable[17].offset, last + 1);
  QCOMPARE(w->Editor()->geometry(), QRect(168, 17 * 16, 72, 20));
  // The bar's single step up goes back one instruction, landing on the LDA at 0 rather than in the
  // middle of its bytes.
  w->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(h.app.code.CodeTop, 0);
  QCOMPARE(QString(h.app.code.LineTable[0].text), QStringLiteral("008000:\t\tAD3412\t\t\tLDA $1234"));
}

void TestLineEditor::functionKeysReleasedInTheEditorFollow() {
  CodeWindowHarness h;
  // In the harness image, offset 0 holds 008000, so 009000 is at 0x1000 and 00A000 at 0x2000.
  h.Put(0, {0x4C, 0x00, 0x90});       // 008000 JMP $9000 -> 1000
  h.Put(0x1000, {0x20, 0x00, 0xA0});  // 009000 JSR $A000 -> 2000
  LineEditor* editor = OpenEditorAt(h, kInstructionX, 0);
  QVERIFY(editor);
  QTest::keyPress(editor, Qt::Key_F2);
  QCOMPARE(h.app.code.CodeTop, 0);  // the release does it
  QTest::keyRelease(editor, Qt::Key_F2);
  QCOMPARE(h.app.code.CodeTop, 0x1000);
  QCOMPARE(editor->text(), QStringLiteral("JSR $A000"));
  // F3 and F4 are only released here, never pressed, which shows that the release alone triggers
  // them.
  QTest::keyRelease(editor, Qt::Key_F3);
  QCOMPARE(h.app.code.CodeTop, 0x2000);
  // Following the JSR with F3 records one entry in CallTrace, and F4 returns to 0x1000 and removes
  // it.
  QCOMPARE(h.app.code.CallTrace->Count(), 1);
  QTest::keyRelease(editor, Qt::Key_F4);
  QCOMPARE(h.app.code.CodeTop, 0x1000);
  QCOMPARE(h.app.code.CallTrace->Count(), 0);
}

void TestLineEditor::clipboardAndUndoWork() {
  CodeWindowHarness h;
  h.Put(0, {0xAD, 0x34, 0x12});
  LineEditor* editor = OpenEditorAt(h, kBytesX, 0);
  QVERIFY(editor);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clipboard->text(), QStringLiteral("AD3412"));
  QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(editor->text(), QString());
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(editor->text(), QStringLiteral("AD3412AD3412"));
  // Undo takes back the second paste only.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(editor->text(), QStringLiteral("AD3412"));
  // A pasted text is not filtered; its bad pairs become FF.
  clipboard->setText(QStringLiteral("EAxyEA"));
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(editor->text(), QStringLiteral("EAxyEA"));
  Enter(editor);
  QCOMPARE(Bytes(h.app.rom, 0, 3), (std::vector<uint8_t>{0xEA, 0xFF, 0xEA}));
}

void TestLineEditor::escapeHidesTheEditorWithoutWriting() {
  CodeWindowHarness h;
  h.Put(0, {0xAD, 0x34, 0x12});
  LineEditor* editor = OpenEditorAt(h, kInstructionX, 0);
  QVERIFY(editor);
  CodeWindow* w = h.window;
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
  // The click is repeated once the window is active, so that the editor has focus when the typing
  // starts.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kInstructionX, LineY(0)));
  QVERIFY(editor->hasFocus());
  const std::vector<uint8_t> before = h.app.rom.RomImage;
  Type(editor, "NOP");
  QTest::keyClick(editor, Qt::Key_Escape);
  QVERIFY(h.app.rom.RomImage == before);
  QVERIFY(!editor->isVisible());
  QCOMPARE(editor->size(), QSize(0, 0));
  // Escape discards the typed NOP, hides the editor with a zero size and sets EditColumn to 0.
  QCOMPARE(h.app.code.EditColumn, 0);
  QCOMPARE(h.app.code.SelectedLine, 0);
  // The keyboard is the listing's again: Down scrolls, and the editor stays away.
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w));
  QTest::keyClick(w, Qt::Key_Down);
  // With the keyboard back on the listing, Down scrolls past the three-byte LDA $1234, to offset
  // 3.
  QCOMPARE(h.app.code.CodeTop, 3);
  QVERIFY(!editor->isVisible());
  // A click on a field brings it back with the line's own text.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(kInstructionX, LineY(0)));
  QCOMPARE(editor->text(), QStringLiteral("NOP"));
  QCOMPARE(h.app.code.LineTable[0].offset, 3);
}

void TestLineEditor::upAndDownMoveTheEditorWithoutWriting() {
  CodeWindowHarness h;
  h.Put(0, {0xAD, 0x34, 0x12, 0xA5, 0x10});  // LDA $1234, LDA $10, then NOPs
  LineEditor* editor = OpenEditorAt(h, kBytesX, 0);
  QVERIFY(editor);
  CodeView& view = h.app.code;
  const std::vector<uint8_t> before = h.app.rom.RomImage;
  // The typed EAEA is never written: moving the editor with Down or Up drops it.
  Type(editor, "EAEA");
  QTest::keyClick(editor, Qt::Key_Down);
  QCOMPARE(view.SelectedLine, 1);
  QCOMPARE(editor->text(), QStringLiteral("A510"));
  QCOMPARE(editor->selectedText(), QStringLiteral("A510"));
  QCOMPARE(editor->geometry(), QRect(168, 16, 72, 20));
  QTest::keyClick(editor, Qt::Key_Up);
  QCOMPARE(view.SelectedLine, 0);
  QCOMPARE(editor->text(), QStringLiteral("AD3412"));
  QVERIFY(h.app.rom.RomImage == before);

  // At the last visible line Down scrolls one instruction; at the first, Up steps back.
  QTest::mouseClick(h.window, Qt::LeftButton, {}, QPoint(kBytesX, LineY(17)));
  QTest::keyClick(editor, Qt::Key_Down);
  QCOMPARE(view.CodeTop, 3);
  QCOMPARE(view.SelectedLine, 17);
  QCOMPARE(editor->geometry(), QRect(168, 17 * 16, 72, 20));
  // The scroll bar's thumb still shows 0 after this three-byte scroll.
  QCOMPARE(h.window->ScrollBar()->value(), 0);
  QTest::mouseClick(h.window, Qt::LeftButton, {}, QPoint(kBytesX, LineY(0)));
  QCOMPARE(editor->text(), QStringLiteral("A510"));
  QTest::keyClick(editor, Qt::Key_Up);
  QCOMPARE(view.CodeTop, 0);
  QCOMPARE(view.SelectedLine, 0);
  QCOMPARE(editor->text(), QStringLiteral("AD3412"));
  QVERIFY(h.app.rom.RomImage == before);
}

QTEST_MAIN(TestLineEditor)
#include "test_line_editor_widget.moc"
