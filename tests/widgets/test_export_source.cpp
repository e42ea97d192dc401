// "D&ump" > "&Source..." through the real frame on the demo ROM: where it stands in the menu and
// when it can be chosen, the folder asked through the host, the question before a folder that
// is not empty, a refused folder, and the files it writes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <string>
#include <vector>

#include "corvo.h"
#include "frame_fixture.h"

using namespace corvedit;
using corvedit::testing::ShownMessage;

class ExportSourceTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  QAction* SourceItem() { return MenuItem("D&ump", "&Source..."); }

 private slots:
  void init() {
    StartFrame();
    CopyDemoRom();
  }

  void cleanup() { StopFrame(); }

  void afterCodeBehindASeparatorAndOnlyWithAProject() {
    QList<QAction*> dump;
    for (QAction* menu : m_frame->menuBar()->actions())
      if (menu->text() == "D&ump") dump = menu->menu()->actions();
    QCOMPARE(dump.size(), 3);
    QCOMPARE(dump[0]->text(), QString("&Code"));
    QVERIFY(dump[1]->isSeparator());
    QCOMPARE(dump[2], SourceItem());
    QCOMPARE(dump[2], m_frame->Action(Command::ExportSource));
    QCOMPARE(dump[2]->data().toInt(), 151);
    QVERIFY(!dump[2]->isEnabled());
    NewProject();
    QVERIFY(dump[2]->isEnabled());
    m_frame->dispatch(Command::CloseProject);
    QVERIFY(!dump[2]->isEnabled());
    QCOMPARE(m_host->unexpected, 0);
  }

  // A new folder (here inside the ROM's) is written without a question; the message gives the
  // figures.
  void writesTheSourceIntoTheChosenFolder() {
    NewProject();
    m_host->messages.clear();
    const QString out = Path("src");
    m_host->folderNames = {out.toStdString()};
    SourceItem()->trigger();
    QCOMPARE(m_host->folderDialogs.size(), size_t(1));
    QCOMPARE(m_host->messages.size(), size_t(1));
    QCOMPARE(m_host->messages[0],
             (ShownMessage{Owner::Frame,
                           "Source written to " + out.toStdString() +
                               ":\ndemo.s (256 lines), demo.cfg (8 areas), Makefile (builds demo.sfc)\n"
                               "Instructions: 85\nBytes as data: 261977 of 262144",
                           "Export Source", Buttons::Ok}));
    const std::string source = Contents(out + "/demo.s");
    QVERIFY(source.find("; Build: ca65 --cpu 65816 -o demo.o demo.s && ld65 -C demo.cfg -o demo.sfc demo.o\n") !=
            std::string::npos);
    // The far routine the reset code calls, named after its address: the new project has no labels.
    QVERIFY(source.find("        jsl L_018000\n") != std::string::npos);
    QVERIFY(source.find("\nL_018000:\n") != std::string::npos);
    QVERIFY(QFile::exists(out + "/demo.cfg") && QFile::exists(out + "/Makefile"));
    // The project, its image and the engine's notes are as they were.
    QCOMPARE(get_FlagCount(), 0);
    QVERIFY(m_app->rom.History.undo.empty());
    QCOMPARE(corvedit::testing::ReadFile(m_romPath.toStdString()),
             corvedit::testing::ReadFile(CORVO_DEMO_DIR "/demo.smc"));
    QCOMPARE(m_host->unexpected, 0);
  }

  void asksBeforeAFolderThatIsNotEmptyAndRefusesTheRomsFolder() {
    NewProject();
    m_host->messages.clear();
    const QString busy = Path("busy");
    QVERIFY(QDir().mkpath(busy));
    corvedit::testing::WriteFile((busy + "/readme.txt").toStdString(), {'h', 'i'});
    m_host->folderNames = {busy.toStdString(), m_dir->path().toStdString()};
    m_host->answers = {Answer::No};
    SourceItem()->trigger();
    QCOMPARE(m_host->messages.size(), size_t(1));
    QCOMPARE(m_host->messages[0],
             (ShownMessage{Owner::Frame,
                           "The folder " + busy.toStdString() +
                               " is not empty. demo.s, demo.cfg and Makefile in it will be replaced.\n"
                               "Write the source there?",
                           "Export Source", Buttons::YesNo, Icon::Exclamation}));
    QVERIFY(!QFile::exists(busy + "/demo.s"));

    SourceItem()->trigger();
    QCOMPARE(m_host->messages.size(), size_t(2));
    QCOMPARE(m_host->messages[1],
             (ShownMessage{Owner::Frame,
                           "Can't export the source to " + m_dir->path().toStdString() +
                               ": it holds the ROM or the project file.",
                           "Error", Buttons::Ok}));
    QVERIFY(!QFile::exists(Path("demo.s")));
    QCOMPARE(m_host->unexpected, 0);
  }
};

QTEST_MAIN(ExportSourceTest)
#include "test_export_source.moc"
