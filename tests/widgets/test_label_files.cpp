// "Import Labels..." and "Export Labels..." through the real frame's Labels menu on the demo
// ROM: the menu items, the file dialogs, the conflict question, the listing showing the
// imported names, one undo step, and the file written.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "codeview/code_window.h"
#include "corvo.h"
#include "frame_fixture.h"
#include "labels/symbol_files.h"

using namespace corvedit;
using corvedit::testing::ShownMessage;

class LabelFilesTest : public corvedit::testing::FrameFixture {
  Q_OBJECT

 private:
  // Creates the file in the fixture's directory m_dir and returns its path, or an empty string if
  // it cannot be opened.
  QString Write(const QString& name, const QByteArray& text) {
    const QString path = m_dir->path() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(text);
    return path;
  }

  // Decodes as Latin-1, so each listing byte maps to one character.
  QString Line(int i) const { return QString::fromLatin1(m_app->code.LineTable[i].text); }

 private slots:
  // No project is created here, so the menu test can see the items disabled. The other tests call
  // NewProject themselves.
  void init() {
    StartFrame();
    CopyDemoRom();
  }
  void cleanup() { StopFrame(); }

  void menuItemsFollowTheDestroyItemAfterASeparator() {
    QMenu* labels = nullptr;
    for (QAction* menu : m_frame->menuBar()->actions())
      if (menu->text() == "&Labels") labels = menu->menu();
    QVERIFY(labels);
    QStringList items;
    // Separators become "-", so the comparison also pins where the separator sits.
    for (QAction* action : labels->actions()) items << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(items, QStringList({"&Add Label...", "&Modify Label...", "&Destroy Label...", "-", "&Import Labels...",
                                 "&Export Labels..."}));
    QAction* import = MenuItem("&Labels", "&Import Labels...");
    QAction* exportItem = MenuItem("&Labels", "&Export Labels...");
    QCOMPARE(import->data().toInt(), 152);
    QCOMPARE(exportItem->data().toInt(), 153);
    // Grayed without a project, as the other label commands.
    QVERIFY(!import->isEnabled());
    QVERIFY(!exportItem->isEnabled());
    NewProject();
    QVERIFY(import->isEnabled());
    QVERIFY(exportItem->isEnabled());
  }

  void importShowsTheNamesAsksAboutConflictsAndIsOneUndoStep() {
    NewProject();
    ClearLabelsAndNotes();
    MenuItem("&View", "&Code")->trigger();
    QVERIFY(qobject_cast<CodeWindow*>(m_frame->CodeViewWindow()));
    const std::string first = "main_loop_waits_for_the_vertical_blank_then_runs_the_game";
    // A long name checks that the listing shows it whole, not cut short.
    const QString labels = Write("game.lbl", QByteArray("al 008000 .") + first.c_str() + "\nal 000010 .zp_ptr\n");
    // The host hands out queued file names in place of real file dialogs.
    m_host->fileNames = {labels.toStdString()};
    MenuItem("&Labels", "&Import Labels...")->trigger();
    QCOMPARE(m_host->unexpected, 0);
    QCOMPARE(m_host->fileDialogs.size(), size_t{2});  // the ROM's, then the symbol file's
    QVERIFY(!m_host->fileDialogs.back().save);
    QCOMPARE(m_host->fileDialogs.back().kind, FileKind::Labels);
    QCOMPARE(m_host->fileDialogs.back().filters.size(), ImportFilters().size());
    QCOMPARE(m_host->messages.back(),
             (ShownMessage{Owner::Frame, "Labels imported: 2 added, 0 replaced, 0 skipped.", "Import Labels", Buttons::Ok}));
    QCOMPARE(m_host->usedFiles.back(), (corvedit::testing::UsedFile{FileKind::Labels, labels.toStdString()}));
    // The listing names its first line with the whole name at once.
    QCOMPARE(Line(0).section('\t', 0, 0), QString::fromStdString(first + ":"));
    QVERIFY(MenuItem("&Edit", "&Undo")->isEnabled());

    // A second file names the same address: the user is asked, and Yes takes the file's name.
    const QString second = Write("second.sym", "[labels]\n00:8000 Start\n");
    m_host->fileNames = {second.toStdString()};
    m_host->answers = {Answer::Yes};
    MenuItem("&Labels", "&Import Labels...")->trigger();
    QCOMPARE(m_host->unexpected, 0);
    // The question is the second-to-last message, and the summary is the last.
    const ShownMessage question = m_host->messages[m_host->messages.size() - 2];
    QCOMPARE(question.buttons, Buttons::YesNoCancel);
    QCOMPARE(question.caption, std::string("Import Labels"));
    // The question names the file's label with its kind and address, and the project's current
    // name for that address.
    QVERIFY(question.text.find("Start (long 008000): long 008000 is the project's " + first) != std::string::npos);
    QCOMPARE(m_host->messages.back().text, std::string("Labels imported: 0 added, 1 replaced, 0 skipped."));
    QCOMPARE(Line(0).section('\t', 0, 0), QString("Start :"));  // padded to six, as long names are
    // The replacement leaves one long label, not two.
    QCOMPARE(get_LGstack(), 1);

    // One undo takes the whole second import back, and the listing with it.
    MenuItem("&Edit", "&Undo")->trigger();
    QCOMPARE(Line(0).section('\t', 0, 0), QString::fromStdString(first + ":"));
    QCOMPARE(GetLabelValue("Start"), -1);
    QCOMPARE(GetLabelValue("zp_ptr"), 0x10);
    MenuItem("&Edit", "&Undo")->trigger();
    QCOMPARE(get_LGstack() + get_DPstack(), 0);
    QCOMPARE(Line(0).section('\t', 0, 0), QString("008000:"));

    // Cancel at the question imports nothing and leaves nothing to undo.
    MenuItem("&Edit", "&Redo")->trigger();
    m_host->fileNames = {second.toStdString()};
    m_host->answers = {Answer::Cancel};
    const size_t steps = m_app->rom.History.undo.size();
    MenuItem("&Labels", "&Import Labels...")->trigger();
    QCOMPARE(m_app->rom.History.undo.size(), steps);
    QCOMPARE(GetLabelValue("Start"), -1);
  }

  void importOfAMalformedFileSaysWhyAndChangesNothing() {
    NewProject();
    ClearLabelsAndNotes();
    const QString bad = Write("bad.lbl", "al 008000 .Reset\nal 80ZZC6 .Broken\n");
    m_host->fileNames = {bad.toStdString()};
    MenuItem("&Labels", "&Import Labels...")->trigger();
    QCOMPARE(m_host->messages.back().text,
             std::string("The labels could not be imported.\n\nLine 2: '80ZZC6' is not a hexadecimal address."));
    QCOMPARE(get_LGstack(), 0);
    QVERIFY(!MenuItem("&Edit", "&Undo")->isEnabled());
    // A failed import does not record the labels file as used.
    QVERIFY(m_host->usedFiles.empty() || m_host->usedFiles.back().kind != FileKind::Labels);
  }

  void exportWritesTheFormatOfTheChosenName() {
    NewProject();
    ClearLabelsAndNotes();
    QCOMPARE(AddLGLabel("Reset", 0x008000), 0);
    QCOMPARE(AddABLabel("INIDISP", 0x2100), 0);
    // The ".mlb" name picks the format written.
    const QString path = m_dir->path() + "/game.mlb";
    m_host->fileNames = {path.toStdString()};
    MenuItem("&Labels", "&Export Labels...")->trigger();
    QCOMPARE(m_host->unexpected, 0);
    QVERIFY(m_host->fileDialogs.back().save);
    QCOMPARE(m_host->fileDialogs.back().kind, FileKind::Labels);
    QCOMPARE(m_host->messages.back(),
             (ShownMessage{Owner::Frame, "2 labels written to the file.", "Export Labels", Buttons::Ok}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes pin each kind's prefix and the order. The absolute label comes first
    // although it was added second.
    QCOMPARE(file.readAll(), QByteArray("SnesRegister:2100:INIDISP\nSnesPrgRom:0000:Reset\n"));
    QCOMPARE(m_host->usedFiles.back(), (corvedit::testing::UsedFile{FileKind::Labels, path.toStdString()}));
  }
};

QTEST_MAIN(LabelFilesTest)
#include "test_label_files.moc"
