// The Data view, Goto and Find through the real frame: menus, accelerators and the dialogs'
// own controls, on a 64 KiB LoROM project.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "codeview/code_window.h"
#include "codeview/line_editor_widget.h"
#include "dataview/data_window.h"
#include "frame_fixture.h"
#include "modal.h"
#include "widgets/dialog_style.h"

using namespace corvedit;
using corvedit::testing::Click;
using corvedit::testing::Control;
using corvedit::testing::DriveModal;
using corvedit::testing::ShownMessage;
using corvedit::testing::TabWalk;

namespace {

// Types `text` into the field, replacing what it held. Characters beyond ASCII, which the
// test keyboard lacks, are inserted as an input method would.
void Enter(QDialog* dialog, const char* id, const QString& text) {
  auto* edit = Control<QLineEdit>(dialog, id);
  QVERIFY2(edit, id);
  edit->selectAll();
  for (QChar c : text) {
    if (c.unicode() < 0x80) QTest::keyClicks(edit, QString(c));
    else edit->insert(QString(c));
  }
}


}  // namespace

class FindGotoTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  // A project on a 64 KiB LoROM file with DE AD BE EF at 0x1000 and 0x2345.
  void OpenProject() {
    auto rom = corvedit::testing::LoRomFile();
    for (uint32_t at : {0x1000u, 0x2345u}) {
      rom[at] = 0xDE;
      rom[at + 1] = 0xAD;
      rom[at + 2] = 0xBE;
      rom[at + 3] = 0xEF;
    }
    WriteRom(rom);
    NewProject();
  }

  DataWindow* Data() const { return qobject_cast<DataWindow*>(m_frame->DataViewWindow()); }
  CodeWindow* Code() const { return qobject_cast<CodeWindow*>(m_frame->CodeViewWindow()); }

  // Presses a key in the window that has the keyboard, as the user does.
  // With no window active (a closed dialog gives the activation back only through the
  // window system), the frame is activated first, as a click on it would.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!QApplication::activeWindow()) {
      m_frame->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }
    QWidget* target = QApplication::focusWidget();
    if (!target || !target->isVisible()) target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
  }

 private slots:
  void init() {
    StartFrame();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    OpenProject();
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
  }

  void cleanup() { StopFrame(); }

  void viewDataOpensOneDataView() {
    QAction* viewData = MenuItem("&View", "&Data");
    QVERIFY(viewData && viewData->isEnabled());
    viewData->trigger();
    QPointer<DataWindow> data = Data();
    QVERIFY(data && data->isVisible());
    viewData->trigger();
    QCOMPARE(Data(), data.data());
    // The project tree asks for the same view.
    data->close();
    QTRY_VERIFY(!m_frame->DataViewOpen());
    QTreeWidget* tree = m_frame->Project()->Tree();
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(1);
    QCOMPARE(item->text(0), QString("Data"));
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(Data());
  }

  void gotoDialogControls() {
    std::vector<QString> seen;
    auto modal = DriveModal([&] { MenuItem("&Go", "&Goto...")->trigger(); }, [&](QDialog* d) {
      seen.push_back(d->windowTitle());
      QCOMPARE(d->size(), DialogUnits(0, 0, 171, 75).size());
      QCOMPARE(d->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
      auto* entry = Control<QLineEdit>(d, "1026");
      QVERIFY(entry);
      QCOMPARE(entry->text(), QString());
      QCOMPARE(entry->maxLength(), CORVO_MAX_NAME);  // a label's whole name
      QCOMPARE(entry->geometry(), DialogUnits(57, 10, 105, 10));
      QCOMPARE(d->focusWidget(), entry);  // typing starts in the entry
      QVERIFY(Control<QRadioButton>(d, "1019")->isChecked());
      QVERIFY(!Control<QRadioButton>(d, "1020")->isChecked());
      QVERIFY(!Control<QRadioButton>(d, "1011")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1012")->isChecked());
      QCOMPARE(Control<QRadioButton>(d, "1019")->text(), QString("Data"));
      QCOMPARE(Control<QRadioButton>(d, "1020")->text(), QString("Code"));
      QCOMPARE(Control<QRadioButton>(d, "1011")->text(), QString("PC"));
      QCOMPARE(Control<QRadioButton>(d, "1012")->text(), QString("SNES"));
      auto* go = Control<QPushButton>(d, "1010");
      QCOMPARE(go->text(), QString("Go"));
      QVERIFY(go->isDefault());
      QCOMPARE(Control<QPushButton>(d, "2")->text(), QString("Cancel"));
      // Tab follows the fields in reading order: the entry, each pair of radio buttons on its
      // checked one, then Go and Cancel.
      QVERIFY(QTest::qWaitForWindowActive(d));
      QCOMPARE(TabWalk(entry, 5), (QList<QWidget*>{Control<QWidget>(d, "1019"), Control<QWidget>(d, "1012"), go,
                                                  Control<QWidget>(d, "2"), entry}));
      // Another button of the pair checked: Tab stops on it instead.
      Click(d, "1020");
      QVERIFY(Control<QRadioButton>(d, "1020")->isChecked());
      QCOMPARE(TabWalk(entry, 2), (QList<QWidget*>{Control<QWidget>(d, "1020"), Control<QWidget>(d, "1012")}));
      Click(d, "1019");
      Click(d, "1011");
      Click(d, "2");
      QVERIFY(!d->isVisible());
    });
    QVERIFY(modal.opened);
    QVERIFY(!modal.leftOpen);
    QCOMPARE(seen, std::vector<QString>{"Goto"});
    QVERIFY(!m_frame->CodeViewOpen() && !m_frame->DataViewOpen());

    // Every opening starts again from Data, SNES and an empty entry.
    modal = DriveModal([&] { Press(Qt::Key_F1); }, [&](QDialog* d) {
      QVERIFY(Control<QRadioButton>(d, "1019")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1012")->isChecked());
    });
    QVERIFY(modal.opened);
  }

  void gotoThroughF1() {
    // Data, PC 1234: the Data view opens with the caret there and takes the keyboard.
    auto modal = DriveModal([&] { Press(Qt::Key_F1); }, [&](QDialog* d) {
      Enter(d, "1026", "1234");
      Click(d, "1011");
      Click(d, "1010");
    });
    QVERIFY(modal.opened);
    QVERIFY(!modal.leftOpen);
    QVERIFY(Data());
    QCOMPARE(m_app->data.DataCaret, 0x1234);
    QCOMPARE(m_app->data.DataTop, 0x1230);
    QTRY_VERIFY(Data()->hasFocus());
    Data()->repaint();
    QCOMPARE(Data()->CaretRect(), QRect(160, 0, 2, 15));

    // Code, SNES 8000 on LoROM: file offset 0 at the top of the Code view.
    m_app->code.CodeTop = 0x40;
    modal = DriveModal([&] { Press(Qt::Key_F1); }, [&](QDialog* d) {
      Enter(d, "1026", "8000");
      Click(d, "1020");
      QTest::keyClick(Control<QLineEdit>(d, "1026"), Qt::Key_Return);
    });
    QVERIFY(!modal.leftOpen);
    QVERIFY(Code());
    QCOMPARE(m_app->code.CodeTop, 0);
    QCOMPARE(QString(m_app->code.LineTable[0].text).left(7), QString("008000:"));

    // A name no table holds and an offset past the image keep the dialog open, and say why.
    QString afterLabel, afterSize;
    modal = DriveModal([&] { Press(Qt::Key_F1); }, [&](QDialog* d) {
      Enter(d, "1026", "RESET");
      Click(d, "1010");
      afterLabel = d->isVisible() ? "open" : "closed";
      Enter(d, "1026", "10000");
      Click(d, "1011");
      Click(d, "1010");
      afterSize = d->isVisible() ? "open" : "closed";
    });
    QVERIFY(modal.leftOpen);
    QCOMPARE(afterLabel, QString("open"));
    QCOMPARE(afterSize, QString("open"));
    QCOMPARE(m_host->messages,
             (std::vector<ShownMessage>{{Owner::Dialog, "Label not found.", "Label Jump", Buttons::Ok},
                                        {Owner::Dialog, "The address lies outside the ROM image.", "Error", Buttons::Ok}}));
    QCOMPARE(m_app->data.DataCaret, 0x1234);

    // A long label's name goes to its address, in the Code view with "PC" chosen too.
    AddLGLabel("Main", 0x8100);
    m_host->messages.clear();
    modal = DriveModal([&] { Press(Qt::Key_F1); }, [&](QDialog* d) {
      Enter(d, "1026", "Main");
      Click(d, "1020");
      Click(d, "1011");
      Click(d, "1010");
    });
    QVERIFY(!modal.leftOpen);
    QVERIFY(m_host->messages.empty());
    QCOMPARE(m_app->code.CodeTop, 0x100);
    QCOMPARE(QString(m_app->code.LineTable[0].text).left(6), QString("Main  "));
  }

  void findDialogControlsAndRememberedChoices() {
    m_app->find.FindText = "old";
    auto modal = DriveModal([&] { Press(Qt::Key_F, Qt::ControlModifier); }, [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Find"));
      QCOMPARE(d->size(), DialogUnits(0, 0, 208, 80).size());
      QCOMPARE(d->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
      auto* text = Control<QLineEdit>(d, "1013");
      QCOMPARE(text->text(), QString("old"));
      QCOMPARE(text->maxLength(), 16);
      QCOMPARE(d->focusWidget(), text);
      const char* radios[][2] = {{"1014", "Hex"},  {"1015", "Ascii"}, {"1016", "ASM"},  {"1017", "Up"},
                                 {"1018", "Down"}, {"1019", "Data"},  {"1020", "Code"}};
      for (auto [id, caption] : radios) QCOMPARE(Control<QRadioButton>(d, id)->text(), QString(caption));
      QVERIFY(Control<QRadioButton>(d, "1014")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1018")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1019")->isChecked());
      QVERIFY(Control<QPushButton>(d, "1010")->isDefault());
      QCOMPARE(Control<QPushButton>(d, "2")->text(), QString("Cancel"));
      // Tab follows the fields in reading order: the text, each group on its checked button
      // from left to right, then Go and Cancel.
      QVERIFY(QTest::qWaitForWindowActive(d));
      QList<QWidget*> order;
      for (const char* id : {"1014", "1018", "1019", "1010", "2", "1013"}) order << Control<QWidget>(d, id);
      QCOMPARE(TabWalk(text, 6), order);
      // Ascii, Up, Code: no match upwards from the Code view's top.
      Enter(d, "1013", QString::fromLatin1("\xde\xad"));
      Click(d, "1015");
      Click(d, "1017");
      Click(d, "1020");
      Click(d, "1010");
    });
    QVERIFY(modal.opened);
    QVERIFY(!modal.leftOpen);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QVERIFY((m_host->messages[0] == ShownMessage{Owner::Dialog, "Not found.", "Message", Buttons::Ok}));
    QCOMPARE(m_app->find.FindText, std::string("\xde\xad"));
    QVERIFY(Code());  // the chosen view was opened before the search

    // The next opening keeps the text, its type, the direction and the view.
    modal = DriveModal([&] { MenuItem("&Go", "&Find...")->trigger(); }, [&](QDialog* d) {
      QCOMPARE(Control<QLineEdit>(d, "1013")->text(), QString::fromLatin1("\xde\xad"));
      QVERIFY(Control<QRadioButton>(d, "1015")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1017")->isChecked());
      QVERIFY(Control<QRadioButton>(d, "1020")->isChecked());
      // The text opens selected, so typing replaces it; the field takes no character
      // outside Windows-1252.
      auto* text = Control<QLineEdit>(d, "1013");
      QCOMPARE(text->selectedText(), text->text());
      text->end(false);
      QTest::keyClicks(text, "x");
      text->insert(QString(QChar(0x0101)));
      QCOMPARE(text->text(), QString::fromLatin1("\xde\xadx"));
      Click(d, "2");
    });
    QVERIFY(modal.opened);
    QVERIFY(!modal.leftOpen);

    // Enter at once searches the same text as Ascii again: no word about hex digits.
    m_host->messages.clear();
    modal = DriveModal([&] { MenuItem("&Go", "&Find...")->trigger(); },
                       [&](QDialog* d) { QTest::keyClick(Control<QLineEdit>(d, "1013"), Qt::Key_Return); });
    QVERIFY(!modal.leftOpen);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QVERIFY((m_host->messages[0] == ShownMessage{Owner::Dialog, "Not found.", "Message", Buttons::Ok}));
  }

  void findThenFindAgainInTheDataView() {
    auto modal = DriveModal([&] { Press(Qt::Key_F, Qt::ControlModifier); }, [&](QDialog* d) {
      Enter(d, "1013", "deadbeef");
      Click(d, "1010");
    });
    QVERIFY(!modal.leftOpen);
    QVERIFY(Data());
    QCOMPARE(m_app->data.DataCaret, 0x1000);
    QCOMPARE(m_app->data.DataTop, 0x1000);
    QTRY_VERIFY(Data()->hasFocus());
    // Ctrl+G from the Data view searches again; it is not typed as a byte.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Data()));
    Press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_app->data.DataCaret, 0x2345);
    QCOMPARE(m_app->data.DataTop, 0x2340);
    QCOMPARE(m_app->rom.RomImage[0x1000], 0xDE);
    QVERIFY(m_host->messages.empty());
    Press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QVERIFY((m_host->messages[0] == ShownMessage{Owner::Frame, "Not found.", "Message", Buttons::Ok}));
    QCOMPARE(m_app->data.DataCaret, 0x2345);
  }

  void findInTheCodeViewWithAnAssembledInstruction() {
    m_app->rom.RomImage[0x3000] = 0xA9;
    m_app->rom.RomImage[0x3001] = 0x34;
    m_app->rom.RomImage[0x3002] = 0x12;
    auto modal = DriveModal([&] { Press(Qt::Key_F, Qt::ControlModifier); }, [&](QDialog* d) {
      Enter(d, "1013", "LDA #$1234");
      Click(d, "1016");
      Click(d, "1020");
      Click(d, "1010");
    });
    QVERIFY(!modal.leftOpen);
    QVERIFY(Code());
    QCOMPARE(m_app->code.CodeTop, 0x3000);
    QCOMPARE(m_app->code.LineTable[0].offset, 0x3000);
  }

  void refusedFindTextsKeepTheDialogOpen() {
    std::vector<std::string> shown;
    auto modal = DriveModal([&] { Press(Qt::Key_F, Qt::ControlModifier); }, [&](QDialog* d) {
      const std::pair<const char*, const char*> cases[] = {{"A", "1014"}, {"G0", "1014"}, {"FOO", "1016"}};
      for (auto [text, type] : cases) {
        Enter(d, "1013", text);
        Click(d, type);
        Click(d, "1010");
        QVERIFY2(d->isVisible(), text);
      }
      // An empty text does nothing at all.
      Control<QLineEdit>(d, "1013")->clear();
      Click(d, "1010");
      QVERIFY(d->isVisible());
    });
    QVERIFY(modal.leftOpen);
    for (const ShownMessage& m : m_host->messages) {
      QCOMPARE(m.caption, std::string("Error"));
      shown.push_back(m.text);
    }
    QCOMPARE(shown, (std::vector<std::string>{"Hexidecimal string must have an even length.",
                                              "Invalid hex character typed.", "Invalid instruction."}));
    QCOMPARE(m_app->find.FindLength, 0u);
    QVERIFY(!m_frame->DataViewOpen());
  }

  void findAgainBeforeAnyFindOpensFind() {
    auto modal = DriveModal([&] { Press(Qt::Key_G, Qt::ControlModifier); },
                            [&](QDialog* d) { QCOMPARE(d->windowTitle(), QString("Find")); });
    QVERIFY(modal.opened);
    QVERIFY(m_host->messages.empty());
    QCOMPARE(m_app->data.DataCaret, 0);
  }

  void findAgainWithTheDataViewClosedShowsTheMatchOnTheNextOpening() {
    m_app->find.FindPattern = {0xDE, 0xAD, 0xBE, 0xEF};
    m_app->find.FindLength = 4;
    Press(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!m_frame->DataViewOpen());
    QCOMPARE(m_app->data.DataCaret, 0x1000);
    MenuItem("&View", "&Data")->trigger();
    QVERIFY(Data());
    QCOMPARE(m_app->data.DataTop, 0x1000);
    QCOMPARE(m_app->data.DataCaret, 0x1000);
    // Closed again after a match there: the next search starts from the remembered caret.
    Data()->close();
    QTRY_VERIFY(!m_frame->DataViewOpen());
    Press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_app->data.DataCaret, 0x2345);
    QVERIFY(!m_frame->DataViewOpen());
  }

  void typingInTheDataViewChangesTheCodeView() {
    MenuItem("&View", "&Code")->trigger();
    MenuItem("&View", "&Data")->trigger();
    DataWindow* data = Data();
    QVERIFY(data && Code());
    data->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(data));
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(70, 8));
    QTest::keyClicks(data, "EA");
    QCOMPARE(m_app->rom.RomImage[0], 0xEA);
    QCOMPARE(QString(m_app->code.LineTable[0].text), QString("008000:\t\tEA\t\t\tNOP"));
  }

  // Typing over the image in the Data view refills the Code view's open line editor from the
  // line under it, and the keyboard stays in the Data view.
  void typingInTheDataViewRefillsTheCodeEditorAndKeepsTheKeyboard() {
    MenuItem("&View", "&Code")->trigger();
    CodeWindow* code = Code();
    QVERIFY(code);
    code->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(code));
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(200, 8));
    QCOMPARE(code->Editor()->text(), QString("0007"));
    QTest::keyClicks(code->Editor(), "12");  // not committed

    MenuItem("&View", "&Data")->trigger();
    DataWindow* data = Data();
    QVERIFY(data);
    data->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(data));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(data));
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(70, 8));
    QTest::keyClicks(data, "A9");
    QCOMPARE(code->Editor()->text(), QString("A907"));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(data));
    QVERIFY(QApplication::focusWidget() != code->Editor());
    Press(Qt::Key_E);
    Press(Qt::Key_A);
    QCOMPARE(m_app->rom.RomImage[1], 0xEA);
    QCOMPARE(code->Editor()->text(), QString("A9EA"));
    QVERIFY(data->isActiveWindow());
  }

  void closingTheProjectWithTheDataViewOpenAndOpeningAnother() {
    MenuItem("&View", "&Data")->trigger();
    QPointer<DataWindow> data = Data();
    QVERIFY(data);
    data->GoTo(0x4000);
    m_host->answers = {Answer::No};
    OpenProject();  // "Saves changes before closing?" No: the old project and its views go
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(data.isNull());
    QVERIFY(!m_frame->DataViewOpen());
    QCOMPARE(m_app->data.DataTop, 0);
    MenuItem("&View", "&Data")->trigger();
    QVERIFY(Data());
    QCOMPARE(m_app->data.DataTop, 0);
    QCOMPARE(m_app->data.DataCaret, 0);
    QCOMPARE(m_app->data.DataSize, 0x10000);
  }
};

QTEST_MAIN(FindGotoTest)
#include "test_find_goto.moc"
