// Undo and Redo through the real frame on the demo ROM: Ctrl+Z after a line editor commit,
// Ctrl+Z inside the line editor, the Edit menu's items, typing in the Data view, and the label
// dialogs.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "codeview/code_window.h"
#include "codeview/line_editor_widget.h"
#include "corvo.h"
#include "dataview/data_window.h"
#include "frame_fixture.h"
#include "modal.h"

using namespace corvedit;
using corvedit::testing::DriveModal;

namespace {

// Finds a top-level menu by its exact text, ampersand included ("&Edit"); nullptr when no menu bar
// entry matches.
QMenu* Popup(QMainWindow& frame, const QString& title) {
  for (QAction* menu : frame.menuBar()->actions())
    if (menu->text() == title) return menu->menu();
  return nullptr;
}

// A snapshot of every listing line's text, compared whole to check that an undo restored the
// listing exactly.
std::vector<std::string> Listing(const CodeView& view) {
  std::vector<std::string> lines;
  for (const CodeLine& line : view.LineTable) lines.emplace_back(line.text);
  return lines;
}

// Copies `count` label names into strings so the order can be compared after the engine's own
// arrays change.
std::vector<std::string> Names(char** names, int count) { return {names, names + count}; }

}  // namespace

// Each test starts a fresh frame on a new project over the demo ROM, so the undo history begins
// empty.
class UndoTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  // Created in init before the frame starts and reset in cleanup before it stops.
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;

  QAction* UndoItem() { return MenuItem("&Edit", "&Undo"); }
  QAction* RedoItem() { return MenuItem("&Edit", "&Redo"); }

  // Makes `window` the active window, as the user's click on it does.
  static bool Activate(QWidget* window) {
    window->raise();
    window->activateWindow();
    // Activation is asynchronous; waiting until QApplication reports the window active gives keys
    // sent afterwards a known target. On timeout this returns false.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
  }

  CodeWindow* OpenCode() {
    MenuItem("&View", "&Code")->trigger();
    auto* code = qobject_cast<CodeWindow*>(m_frame->CodeViewWindow());
    // A window that cannot be made active yields nullptr, which each test checks with QVERIFY
    // before going on.
    return code && Activate(code) ? code : nullptr;
  }

  DataWindow* OpenData() {
    MenuItem("&View", "&Data")->trigger();
    auto* data = qobject_cast<DataWindow*>(m_frame->DataViewWindow());
    return data && Activate(data) ? data : nullptr;
  }

  // Types `text` over the instruction field of listing line `line` and presses Enter.
  void EnterInstruction(CodeWindow* code, int line, const QString& text) {
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(400, 16 * line + 8));
    LineEditor* editor = code->Editor();
    QVERIFY(editor->hasFocus());
    // Selecting all first makes the typed text replace the field's instruction rather than insert
    // into it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

 private slots:
  void init() {
    m_guard = std::make_unique<corvedit::testing::ModalGuard>();
    StartFrame();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    CopyDemoRom();
    NewProject();
  }

  void cleanup() {
    m_guard.reset();
    StopFrame();
  }

  void ctrlZAfterALineEditorCommitRestoresTheListing() {
    CodeWindow* code = OpenCode();
    QVERIFY(code);
    const std::vector<std::string> listing = Listing(m_app->code);
    const std::vector<uint8_t> image = m_app->rom.RomImage;
    // The demo ROM's first line is SEI at 008000; the steps below depend on that starting point.
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\t78\t\t\tSEI"));

    EnterInstruction(code, 0, "LDA #$12");
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\tA912\t\t\tLDA #$12"));
    LineEditor* editor = code->Editor();
    QVERIFY(editor->hasFocus());
    QCOMPARE(m_app->code.SelectedLine, 1);
    // Kept so that after a redo the test can check the editor shows the same next-line text it
    // showed after the commit.
    const QString nextField = editor->text();

    // The editor was refilled and has no typing of its own: Ctrl+Z takes the commit back.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Listing(m_app->code) == listing);
    QVERIFY(m_app->rom.RomImage == image);
    QVERIFY(editor->hasFocus());
    // After the undo the editor shows CLC, not the XCE it held after the commit.
    QCOMPARE(editor->text(), QString("CLC"));

    // Ctrl+Y and Ctrl+Shift+Z make it again.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\tA912\t\t\tLDA #$12"));
    QCOMPARE(editor->text(), nextField);
    QCOMPARE(nextField, QString("XCE"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Listing(m_app->code) == listing);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\tA912\t\t\tLDA #$12"));

    // With the listing itself holding the keyboard (the editor hidden), the same.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(130, 8));
    QVERIFY(code->hasFocus());
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Listing(m_app->code) == listing);
    QTest::keyClick(code, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\tA912\t\t\tLDA #$12"));
    // None of these undos or redos showed a message to the user.
    QVERIFY(m_host->messages.empty());
  }

  void ctrlZInsideTheLineEditorIsTheFieldsOwnUndo() {
    CodeWindow* code = OpenCode();
    QVERIFY(code);
    EnterInstruction(code, 5, "NOP");
    const std::vector<uint8_t> committed = m_app->rom.RomImage;
    // The NOP commit is the history's single step; typing in the editor below must leave that
    // count at 1.
    QCOMPARE(m_app->rom.History.undo.size(), size_t(1));

    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(400, 8));
    LineEditor* editor = code->Editor();
    QCOMPARE(editor->text(), QString("SEI"));
    QTest::keyClicks(editor, "CLC");
    QCOMPARE(editor->text(), QString("CLC"));
    // With typing of its own pending, Ctrl+Z belongs to the field: the text returns to SEI while
    // the ROM and the history stay untouched.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("SEI"));
    QVERIFY(m_app->rom.RomImage == committed);
    QCOMPARE(m_app->rom.History.undo.size(), size_t(1));
    // Its redo key is its own too while it has something to redo.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("CLC"));
    // The field has a redo pending, yet the menu's Redo is disabled, because the history itself
    // has nothing to redo.
    QVERIFY(!RedoItem()->isEnabled());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("SEI"));

    // With its own typing taken back, the next Ctrl+Z goes on to the commit.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_app->rom.RomImage != committed);
    QCOMPARE(m_app->rom.History.undo.size(), size_t(0));
    QCOMPARE(editor->text(), QString("SEI"));
  }

  void editMenuItemsFollowTheHistory() {
    QMenu* edit = Popup(*m_frame, "&Edit");
    QVERIFY(edit);
    const QList<QAction*> items = edit->actions();
    QCOMPARE(items.size(), 8);  // Analyze Widths follows after a separator
    // The items' data values are compared as the numbers the menu was built with.
    QCOMPARE(items[0]->data().toInt(), 110);
    QCOMPARE(items[1]->data().toInt(), 123);
    QCOMPARE(items[2]->data().toInt(), 124);
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4]->text(), QString("&Undo\tCtrl+Z"));
    QCOMPARE(items[4]->data().toInt(), 137);
    QCOMPARE(items[5]->text(), QString("&Redo\tCtrl+Y"));
    QCOMPARE(items[5]->data().toInt(), 138);
    // The keys stay on the accelerators, which are never grayed.
    QVERIFY(items[4]->shortcut().isEmpty() && items[5]->shortcut().isEmpty());
    QVERIFY(m_frame->Action(Command::Undo)->isEnabled());
    QVERIFY(m_frame->Action(Command::Redo)->isEnabled());
    QVERIFY(m_frame->Action(Command::RedoShiftZ)->isEnabled());

    QAction* undo = UndoItem();
    QAction* redo = RedoItem();
    // A new project starts with nothing to undo or redo.
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());

    CodeWindow* code = OpenCode();
    QVERIFY(code);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    EnterInstruction(code, 0, "CLC");
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    EnterInstruction(code, 1, "CLD");
    undo->trigger();
    QCOMPARE(QString(m_app->code.LineTable[1].text).section('\t', -1), QString("CLC"));
    QVERIFY(undo->isEnabled() && redo->isEnabled());
    undo->trigger();
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', -1), QString("SEI"));
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    redo->trigger();
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', -1), QString("CLC"));
    QVERIFY(undo->isEnabled() && redo->isEnabled());
    // A new change ends what could be redone.
    EnterInstruction(code, 3, "NOP");
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    undo->trigger();
    QVERIFY(redo->isEnabled());

    // Closing the project empties the history; so does a new one.
    m_host->answers = {Answer::No};
    MenuItem("&File", "&Close")->trigger();
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QVERIFY(!CanUndo(m_app->rom.History) && !CanRedo(m_app->rom.History));
  }

  void dataViewTypingIsOneStepAndTheCaretGoesBackToIt() {
    CodeWindow* code = OpenCode();
    QVERIFY(code);
    const std::vector<std::string> listing = Listing(m_app->code);
    DataWindow* data = OpenData();
    QVERIFY(data);
    const std::vector<uint8_t> image = m_app->rom.RomImage;

    // Byte 2 of row 0 in the hex column: "EAEA" over offsets 2 and 3.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(64 + 24 * 2 + 4, 4));
    QCOMPARE(m_app->data.DataCaret, 2);
    // Four hex digits fill two bytes, offsets 2 and 3, and the whole typing becomes a single
    // history step.
    QTest::keyClicks(data, "EAEA");
    QCOMPARE(m_app->rom.RomImage[2], uint8_t{0xEA});
    QCOMPARE(m_app->rom.RomImage[3], uint8_t{0xEA});
    QCOMPARE(m_app->rom.History.undo.size(), size_t(1));
    // The code view shows the same bytes, so its listing changes as well.
    QVERIFY(Listing(m_app->code) != listing);
    QVERIFY(UndoItem()->isEnabled());

    // Scrolled away, the view comes back to the restored bytes with the caret on the first.
    for (int i = 0; i < 5; ++i) data->ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(m_app->data.DataTop > 0x100);
    QTest::keyClick(data, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_app->rom.RomImage == image);
    QCOMPARE(m_app->data.DataCaret, 2);
    // Because the restored bytes were out of view, the undo scrolls back until byte 2's row is at
    // the top.
    QCOMPARE(m_app->data.DataTop, 0);
    QCOMPARE(data->ScrollBar()->value(), 0);
    QVERIFY(Listing(m_app->code) == listing);
    // The caret is drawn there: byte 2 of the top row, high nibble.
    QVERIFY(data->hasFocus());
    // Byte 2's high nibble starts at x 112, and the caret is 2 by 15 pixels; QTRY waits for the
    // caret to be drawn.
    QTRY_COMPARE(data->CaretRect(), QRect(64 + 24 * 2, 0, 2, 15));

    // In view, the caret stays where it is.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(64 + 24 * 9 + 4, 16 + 4));
    QTest::keyClick(data, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_app->rom.RomImage[2], uint8_t{0xEA});
    // The redone bytes are in view, so the caret stays at 0x19 rather than jumping to them.
    QCOMPARE(m_app->data.DataCaret, 0x19);

    // With nothing to redo, Ctrl+Y types nothing into the character column.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(464 + 8 * 5 + 2, 4));
    QCOMPARE(m_app->data.CaretInText, 1);
    const std::vector<uint8_t> redone = m_app->rom.RomImage;
    QTest::keyClick(data, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(data, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_app->rom.RomImage == redone);
    QCOMPARE(m_app->rom.History.undo.size(), size_t(1));
    // Neither Ctrl+Y nor Ctrl+Shift+Z changed a byte, added a step or moved the caret: with
    // nothing to redo, both are consumed without typing.
    QCOMPARE(m_app->data.DataCaret, 5);
  }

  void labelDialogChangesAreUndone() {
    CodeWindow* code = OpenCode();
    QVERIFY(code);
    AddABLabel("FIRST", 0x1000);
    AddABLabel("MIDDLE", 0x2000);
    AddABLabel("LAST", 0x3000);
    const std::vector<std::string> order = Names(get_ABlabel(), get_ABstack());

    // DriveModal triggers the menu item and runs the lambda on the dialog that opens; `opened` and
    // `leftOpen` report whether a dialog appeared and whether it was still open afterwards. The
    // fields and buttons are found by their object names.
    auto add = DriveModal([this] { MenuItem("&Labels", "&Add Label...")->trigger(); }, [](QDialog* d) {
      auto* address = d->findChild<QLineEdit*>("1009");
      auto* name = d->findChild<QLineEdit*>("1021");
      QVERIFY(address && name);
      QTest::keyClicks(address, "8000");
      QTest::keyClicks(name, "Reset");
      QTest::mouseClick(d->findChild<QPushButton*>("1010"), Qt::LeftButton);
    });
    QVERIFY(add.opened && !add.leftOpen);
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("Reset :"));

    auto destroy = DriveModal([this] { MenuItem("&Labels", "&Destroy Label...")->trigger(); }, [](QDialog* d) {
      auto* list = d->findChild<QComboBox*>("1022");
      QVERIFY(list);
      list->setCurrentIndex(list->findText("MIDDLE"));
      QTest::mouseClick(d->findChild<QPushButton*>("1025"), Qt::LeftButton);
      // The destroyed name leaves the dialog's list at once, before the dialog is closed.
      QCOMPARE(list->findText("MIDDLE"), -1);
      QTest::mouseClick(d->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    QVERIFY(destroy.opened && !destroy.leftOpen);
    QCOMPARE(Names(get_ABlabel(), get_ABstack()), (std::vector<std::string>{"FIRST", "LAST"}));

    UndoItem()->trigger();
    // Undo restores MIDDLE in its original place among the absolute labels, not at the end.
    QVERIFY(Names(get_ABlabel(), get_ABstack()) == order);
    UndoItem()->trigger();
    QCOMPARE(GetLabelValue("Reset"), -1);
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("008000:"));
    // Two undos empty the history, so the three AddABLabel calls above left no undo steps.
    QVERIFY(!UndoItem()->isEnabled());
    RedoItem()->trigger();
    QCOMPARE(QString(m_app->code.LineTable[0].text).section('\t', 0, 0), QString("Reset :"));
    QVERIFY(m_host->messages.empty());
  }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
