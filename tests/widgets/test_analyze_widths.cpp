// Edit > Analyze Widths through the real frame: where it stands in the menu, when it can be
// chosen, the notes it adds, the message it shows and the open Code view showing the notes.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <string>

#include "codeview/code_window.h"
#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "rom_builder.h"
#include "shell/frame_window.h"

using namespace corvedit;
using corvedit::testing::FakeHost;
using corvedit::testing::ShownMessage;

namespace {

QList<QAction*> EditMenu(QMainWindow& frame) {
  for (QAction* menu : frame.menuBar()->actions())
    if (menu->text() == "&Edit" && menu->menu()) return menu->menu()->actions();
  return {};
}

// 64 KiB of LoROM with a valid header and only the reset vector set:
//   008000: SEI; CLC; XCE; REP #$30; JSR $9000; STP
//   009000: LDA #$1234; RTS
// A listing that starts at 009000 does not know the routine runs with 16-bit registers.
std::vector<uint8_t> RomFile() {
  corvedit::testing::HeaderFields fields;
  fields.nmi = 0;
  std::vector<uint8_t> bytes(0x10000, 0);
  corvedit::testing::PutHeader(bytes, 0x7FC0, fields);
  const uint8_t reset[] = {0x78, 0x18, 0xFB, 0xC2, 0x30, 0x20, 0x00, 0x90, 0xDB};
  std::copy(std::begin(reset), std::end(reset), bytes.begin());
  const uint8_t sub[] = {0xA9, 0x34, 0x12, 0x60};
  std::copy(std::begin(sub), std::end(sub), bytes.begin() + 0x1000);
  return bytes;
}

}  // namespace

class AnalyzeWidthsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { corvedit::testing::ResetEngineState(); }
  void cleanup() { corvedit::testing::ResetEngineState(); }

  void lastInTheEditMenuAfterASeparatorAndOnlyWithAProject() {
    QTemporaryDir dir;
    const std::string rom = (dir.path() + "/game.smc").toStdString();
    corvedit::testing::WriteFile(rom, RomFile());
    AppState app;
    FakeHost host;
    FrameWindow frame(app, host, dir.path().toStdString());
    frame.show();

    const QList<QAction*> edit = EditMenu(frame);
    QCOMPARE(edit.size(), 8);
    QVERIFY(edit[6]->isSeparator());
    QCOMPARE(edit[7]->text(), QString("Analyze &Widths"));
    QCOMPARE(edit[7], frame.Action(Command::AnalyzeWidths));
    QCOMPARE(edit[7]->data().toInt(), 150);
    QVERIFY(!edit[7]->isEnabled());

    host.fileNames = {rom};
    frame.dispatch(Command::NewProject);
    QCOMPARE(app.project.ProjectOpen, 1);
    // With a project but no Code view, the other Edit items stay gray.
    QVERIFY(edit[7]->isEnabled());
    QVERIFY(!edit[0]->isEnabled());
    frame.dispatch(Command::CloseProject);
    QVERIFY(!edit[7]->isEnabled());
    QCOMPARE(host.unexpected, 0);
  }

  void addsTheNotesShowsTheFiguresAndTheCodeViewShowsThem() {
    QTemporaryDir dir;
    const std::string rom = (dir.path() + "/game.smc").toStdString();
    corvedit::testing::WriteFile(rom, RomFile());
    AppState app;
    FakeHost host;
    auto frame = std::make_unique<FrameWindow>(app, host, dir.path().toStdString());
    frame->show();
    host.fileNames = {rom};
    frame->dispatch(Command::NewProject);
    frame->dispatch(Command::ViewCode);
    auto* code = qobject_cast<CodeWindow*>(frame->CodeViewWindow());
    QVERIFY(code);
    QVERIFY(QTest::qWaitForWindowExposed(code));
    QCOMPARE(code->GoTo(0x1000), 0);
    QCOMPARE(QString(app.code.LineTable[0].text), QString("009000:\t\tA934\t\t\tLDA #$34"));
    host.messages.clear();

    EditMenu(*frame).at(7)->trigger();

    QCOMPARE(host.messages.size(), size_t(1));
    QCOMPARE(host.messages[0], (ShownMessage{Owner::Frame,
                                             "Instructions reached: 8\nWidth notes added: 1\nConflicts left alone: 0",
                                             "Analyze Widths", Buttons::Ok}));
    QCOMPARE(get_FlagCount(), 1);
    uint32_t key = 0;
    int a = 1;
    int x = 1;
    QCOMPARE(get_FlagChange(0, &key, &a, &x), 0);
    QCOMPARE(key, 0x1000u);
    QCOMPARE(a, 0);
    QCOMPARE(x, 0);
    // The view shows the routine with its widths, where it was.
    QCOMPARE(app.code.CodeTop, 0x1000);
    QCOMPARE(QString(app.code.LineTable[0].text), QString("009000:\t\tA93412\t\t\tLDA #$1234"));
    QCOMPARE(QString(app.code.LineTable[1].text), QString("009003:\t\t60\t\t\tRTS"));

    // The added notes are one step: Edit > Undo takes them all back, Redo makes them again.
    QAction* undo = EditMenu(*frame).at(4);
    QAction* redo = EditMenu(*frame).at(5);
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(get_FlagCount(), 0);
    QCOMPARE(QString(app.code.LineTable[0].text), QString("009000:\t\tA934\t\t\tLDA #$34"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(get_FlagCount(), 1);
    QCOMPARE(QString(app.code.LineTable[0].text), QString("009000:\t\tA93412\t\t\tLDA #$1234"));

    // A second run finds nothing more to note, and records no step.
    EditMenu(*frame).at(7)->trigger();
    QCOMPARE(host.messages.size(), size_t(2));
    QCOMPARE(host.messages[1].text, std::string("Instructions reached: 8\nWidth notes added: 0\nConflicts left alone: 0"));
    QCOMPARE(get_FlagCount(), 1);
    QVERIFY(!redo->isEnabled());
    QCOMPARE(app.rom.History.undo.size(), size_t(1));

    // The note is saved with the project like any other.
    const std::string project = (dir.path() + "/game.cvj").toStdString();
    host.fileNames = {project};
    frame->dispatch(Command::SaveProjectAs);
    ClearLabelsAndNotes();
    std::FILE* file = std::fopen(project.c_str(), "rb");
    QVERIFY(file);
    std::string romPath;
    const bool read = ReadProjectFile(file, &romPath);
    std::fclose(file);
    QVERIFY(read);
    QCOMPARE(get_FlagCount(), 1);
    QCOMPARE(GetAstatus(0x1000), 0);
    QCOMPARE(host.unexpected, 0);
    frame.reset();
  }
};

QTEST_MAIN(AnalyzeWidthsTest)
#include "test_analyze_widths.moc"
