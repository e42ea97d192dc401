/*
 * A Qt Test suite that drives the main frame window through a fake host. It checks the menu bar
 * and toolbar against the command table, the application-wide shortcuts, and which items are
 * enabled or grayed as a project opens and closes. It also checks how commands reach their entry
 * points, the ask-before-closing flow, the unsaved-changes mark in the title, and the Rom Info,
 * About and Help windows. For each test, init builds a fresh temporary folder holding a generated
 * ROM file, plus a new AppState, FakeHost and RecordingFrame, and cleanup tears them down in
 * reverse. Tests queue file names and answers on the host beforehand, then read back the messages
 * and file dialogs it recorded. RecordingFrame turns view and dialog entry points into entries in
 * its calls list, and WithNextModal inspects and closes dialogs that run modally.
 */
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>
#include <span>

#include "fake_host.h"
#include "frame_fixture.h"
#include "modal.h"
#include "model/command_table.h"
#include "rom_builder.h"
#include "shell/frame_window.h"

using namespace corvedit;
using corvedit::testing::FakeHost;
using corvedit::testing::MenuItem;
using corvedit::testing::ShownMessage;

// Records what the entry points of later views and dialogs were prompts to do. The view entry
// points create a plain window, as the real views will, so the one-view rule can be seen.
class RecordingFrame : public FrameWindow {
 public:
  using FrameWindow::FrameWindow;
  // Entry points reached, in order; a command argument is written as its integer, e.g.
  // "ForwardToCodeView 110". Tests clear it before each step they check, so a comparison sees only
  // that step.
  QStringList calls;

  void OpenCodeView() override {
    calls << "OpenCodeView";
    // Handing the window to the frame is what makes CodeViewOpen and CodeViewWindow report it, and
    // it is why a second ViewCode while it is open never reaches this method again.
    AdoptCodeWindow(NewView());
  }
  void OpenDataView() override {
    calls << "OpenDataView";
    AdoptDataWindow(NewView());
  }
  void ForwardToCodeView(Command c) override { calls << QString("ForwardToCodeView %1").arg(int(c)); }
  void RunFindDialog() override { calls << "RunFindDialog"; }
  void FindAgain() override { calls << "FindAgain"; }
  void RunGotoDialog() override { calls << "RunGotoDialog"; }
  void RunAddLabelDialog() override { calls << "RunAddLabelDialog"; }
  void RunModifyLabelDialog(Command c) override { calls << QString("RunModifyLabelDialog %1").arg(int(c)); }
  void RunDumpDialog() override { calls << "RunDumpDialog"; }

 private:
  // Parented to the frame but with Qt::Window, so it is a separate top-level window owned by the
  // frame. WA_DeleteOnClose makes close() destroy it, which is how tests see the view count drop
  // back to zero.
  QWidget* NewView() {
    auto* view = new QWidget(this, Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    return view;
  }
};

// Runs `open`, then `inspect` on the modal dialog it shows, which is then closed.
void WithNextModal(const std::function<void()>& open, const std::function<void(QDialog*)>& inspect) {
  // inspect runs while the dialog is up; reject() then ends it so the code inside open can return.
  // If open never showed a modal, run.opened is false and the check fails.
  const auto run = corvedit::testing::DriveModal(open, [&](QDialog* modal) {
    inspect(modal);
    modal->reject();
  });
  // QVERIFY in a void helper returns only from this helper, not from the calling test, though the
  // failure is still recorded.
  QVERIFY(run.opened);
}

class FrameTest : public QObject {
  Q_OBJECT

 private:
  // Each test gets a fresh folder, so files written by one test never reach the next.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<AppState> m_app;
  std::unique_ptr<FakeHost> m_host;
  std::unique_ptr<RecordingFrame> m_frame;
  std::string m_romPath;
  // The bytes written to disk in init, kept to prove that paths which must not write leave the
  // file exactly as it was.
  std::vector<uint8_t> m_rom;
  // Created first in init and destroyed first in cleanup.
  std::unique_ptr<corvedit::testing::ModalGuard> m_guard;

  // Takes a raw int so tests can name commands by their table numbers; the cast assumes the number
  // is a valid Command.
  QAction* A(int command) { return m_frame->Action(static_cast<Command>(command)); }

  // The queued file name answers the file dialog that NewProject opens, so the generated ROM
  // becomes the open project. Messages and dialogs are cleared afterwards so that each test's
  // counts start at zero.
  void OpenProject() {
    m_host->fileNames = {m_romPath};
    m_frame->dispatch(Command::NewProject);
    QCOMPARE(m_app->project.ProjectOpen, 1);
    m_host->messages.clear();
    m_host->fileDialogs.clear();
  }

  // An edit as the views make one: into the image through its writer and the history.
  void Edit() {
    // XOR with 0xFF always changes the byte (e.g. 0x78 becomes 0x87), so every call is a real
    // change; two calls in a row restore the original byte value.
    const uint8_t flipped = static_cast<uint8_t>(m_app->rom.RomImage[0] ^ 0xFF);
    WriteImage(m_app->rom, 0, &flipped, 1);
  }

 private slots:
  void init() {
    // Built before any window exists and released before any is torn down in cleanup.
    m_guard = std::make_unique<corvedit::testing::ModalGuard>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = std::make_unique<AppState>();
    m_host = std::make_unique<FakeHost>();
    m_romPath = (m_dir->path() + "/game.smc").toStdString();
    m_rom = corvedit::testing::LoRomFile();
    // The ROM is on disk before the frame is built, so OpenProject can load it through the queued
    // file name.
    corvedit::testing::WriteFile(m_romPath, m_rom);
    m_frame = std::make_unique<RecordingFrame>(*m_app, *m_host, m_dir->path().toStdString());
    // Shown so that isVisible checks and window activation for key presses work from the start.
    m_frame->show();
  }

  void cleanup() {
    m_guard.reset();
    // The frame goes before the host and the app state it was built with. The posted
    // DeferredDelete events are then flushed so that windows deleted on close are really gone
    // before their host disappears.
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_host.reset();
    m_app.reset();
    m_dir.reset();
  }

  void frameGeometryAndTitle() {
    // The placeholder shows "*" only while a project has changes not saved.
    QCOMPARE(m_frame->windowTitle(), QString("SNES Corvidforgeworks Development Kit[*]"));
    QVERIFY(!m_frame->isWindowModified());
    // Equal minimum and maximum sizes fix the window at 640 by 70; together with the missing
    // maximize hint, the user cannot resize it.
    QCOMPARE(m_frame->size(), QSize(640, 70));
    QCOMPARE(m_frame->minimumSize(), QSize(640, 70));
    QCOMPARE(m_frame->maximumSize(), QSize(640, 70));
    QVERIFY(!(m_frame->windowFlags() & Qt::WindowMaximizeButtonHint));
  }

  // The menu bar is built from the command table: every popup, item, separator, text and
  // start-up state as the table says, plus spot checks of what other windows rely on.
  void menuFollowsTheCommandTable() {
    const QList<QAction*> popups = m_frame->menuBar()->actions();
    const std::vector<MenuPopup>& layout = MenuLayout();
    QCOMPARE(popups.size(), int(layout.size()));
    for (size_t p = 0; p < layout.size(); ++p) {
      QCOMPARE(popups[p]->text(), QString(layout[p].title));
      const QList<QAction*> items = popups[p]->menu()->actions();
      QCOMPARE(items.size(), int(layout[p].items.size()));
      for (size_t i = 0; i < layout[p].items.size(); ++i) {
        const Command command = layout[p].items[i];
        // kSeparator marks a divider in the layout; it has no table entry to look up, so only its
        // kind is checked.
        if (command == kSeparator) {
          QVERIFY2(items[i]->isSeparator(), qPrintable(QString("%1 %2").arg(p).arg(i)));
          continue;
        }
        const CommandInfo* info = FindCommand(command);
        QVERIFY(info);
        // Menu items are the same QAction objects the frame hands out, so enabling a command
        // through Action also updates the menu.
        QCOMPARE(items[i], A(static_cast<int>(command)));
        QCOMPARE(items[i]->text(), QString(info->text));
        QCOMPARE(items[i]->isEnabled(), info->enabled);
      }
    }

    // Popups by position, and the items other windows switch by position, separators counted.
    QStringList titles;
    for (QAction* popup : popups) titles << popup->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Go", "&Labels", "D&ump", "&Help"}));
    // Positions count separators, so item(0, 6) is the seventh entry of the File menu.
    auto item = [&](int popup, int position) { return popups[popup]->menu()->actions().at(position); };
    QCOMPARE(item(0, 0)->text(), QString("&New Project...\tCtrl+N"));
    QVERIFY(item(0, 0)->isEnabled());
    QCOMPARE(item(0, 2)->text(), QString("&Save Project\tCtrl+S"));
    QVERIFY(!item(0, 2)->isEnabled());
    QVERIFY(item(0, 5)->isSeparator());
    QCOMPARE(item(0, 6)->text(), QString("E&xit"));
    QCOMPARE(item(1, 2)->text(), QString("&Insert Flag Status"));
    QVERIFY(item(2, 1)->isSeparator());
    QCOMPARE(item(2, 3)->text(), QString("&Data"));
    QVERIFY(item(3, 2)->isSeparator() && item(3, 4)->isSeparator() && item(3, 9)->isSeparator());
    QCOMPARE(item(3, 5)->text(), QString("Follow &Jump...\tF2"));
    QCOMPARE(item(3, 11)->text(), QString("&Decrement Code"));
    QVERIFY(!item(3, 11)->isEnabled());
    QCOMPARE(item(5, 0)->text(), QString("&Code"));
    QCOMPARE(item(6, 3)->text(), QString("About..."));
    QVERIFY(item(6, 3)->isEnabled());
  }

  // The toolbar is built from the command table's layout: one button per entry with the
  // command's action, tooltip, picture and start-up state.
  void toolbarFollowsTheCommandTable() {
    const QList<QAction*> entries = m_frame->Toolbar()->actions();
    const std::span<const Command> layout = ToolbarLayout();
    QCOMPARE(entries.size(), int(layout.size()));
    QSet<qint64> images;
    for (size_t i = 0; i < layout.size(); ++i) {
      if (layout[i] == kSeparator) {
        QVERIFY(entries[i]->isSeparator());
        continue;
      }
      const CommandInfo* info = FindCommand(layout[i]);
      QVERIFY(info);
      QCOMPARE(entries[i], A(static_cast<int>(layout[i])));
      // Toolbar entries carry their command number in data(), which is compared with the layout's
      // value.
      QCOMPARE(entries[i]->data().toInt(), static_cast<int>(layout[i]));
      QCOMPARE(entries[i]->toolTip(), QString(info->tooltip));
      QCOMPARE(entries[i]->isCheckable(), info->checkable);
      QCOMPARE(entries[i]->isEnabled(), info->enabled);
      // The button's own enabled state is checked as well as the action's, since users see and
      // click the button.
      auto* button = qobject_cast<QToolButton*>(m_frame->Toolbar()->widgetForAction(entries[i]));
      QVERIFY(button);
      QCOMPARE(button->isEnabled(), info->enabled);
      QImage image = entries[i]->icon().pixmap(16, 16).toImage();
      QCOMPARE(image.size(), QSize(16, 16));
      // Hashing the raw pixels collapses identical pictures, so the set size counts distinct
      // images across all non-separator entries.
      images.insert(qHash(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())));
    }
    QCOMPARE(images.size(), 21);  // 21 different pictures

    // Spot checks: 29 entries, the misspelt tooltip kept, the two check buttons, and only New
    // Project, Open Project and Help usable at start-up.
    QCOMPARE(entries.size(), 29);
    QCOMPARE(entries[0]->toolTip(), QString("New Project"));
    QCOMPARE(entries[22]->toolTip(), QString("Modfiy Label"));
    QCOMPARE(A(129)->toolTip(), QString("Modfiy Label"));
    QCOMPARE(entries[25]->toolTip(), QString("Set A Flag to 16-Bits"));
    QCOMPARE(entries[28]->toolTip(), QString("Help"));
    QVERIFY(entries[3]->isSeparator() && entries[27]->isSeparator());
    QVERIFY(A(110)->isCheckable() && A(123)->isCheckable() && !A(117)->isCheckable());
    QStringList usable;
    for (QAction* action : entries)
      if (!action->isSeparator() && action->isEnabled()) usable << action->toolTip();
    QCOMPARE(usable, (QStringList{"New Project", "Open Project", "Help"}));
  }

  void acceleratorsAreApplicationWide() {
    // Every key of the table is on its action, for the whole program.
    for (const CommandInfo& info : CommandTable()) {
      // A command with an empty shortcut text gets an empty key sequence; the context is checked
      // only where a key exists.
      QCOMPARE(A(int(info.command))->shortcut(), QKeySequence(QString(info.shortcut)));
      if (info.shortcut[0]) QCOMPARE(A(int(info.command))->shortcutContext(), Qt::ApplicationShortcut);
    }
    // The accelerator table, literally.
    const std::pair<int, const char*> keys[] = {{101, "Ctrl+N"}, {102, "Ctrl+O"}, {103, "Ctrl+S"},
                                                {107, "Ctrl+Z"}, {108, "Ctrl+X"}, {109, "Ctrl+C"},
                                                {111, "Ctrl+F"}, {112, "Ctrl+G"}, {113, "F1"},
                                                {125, "F2"},     {126, "F3"},     {127, "F4"},
                                                {139, "Ctrl+Y"}, {140, "Ctrl+Shift+Z"}};
    // Counting the table's commands that have keys and matching the count to the 14 listed pairs
    // proves no key exists outside this list.
    int withKeys = 0;
    for (const CommandInfo& info : CommandTable()) withKeys += info.shortcut[0] != 0;
    QCOMPARE(withKeys, int(std::size(keys)));
    for (auto [command, key] : keys) {
      QCOMPARE(A(command)->shortcut(), QKeySequence(key));
      QCOMPARE(A(command)->shortcutContext(), Qt::ApplicationShortcut);
    }
    // The Go menu shows F2 to F4 but the items themselves carry no key.
    QVERIFY(A(117)->shortcut().isEmpty());
  }

  void acceleratorReachesTheFrameFromTheProjectWindowButNotThroughAModalDialog() {
    OpenProject();
    ProjectWindow* project = m_frame->Project();
    QVERIFY(project);
    // The project window is made active so the key press comes from outside the frame; it reaches
    // the frame only because the shortcut is application-wide.
    project->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(project));
    Edit();
    // Edit made the project changed, so Ctrl+N asks before closing, and the queued Cancel keeps
    // the project open.
    m_host->answers = {Answer::Cancel};
    QTest::keyClick(project, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QCOMPARE(m_host->messages[0].text, std::string("Saves changes before closing?"));

    QDialog modal(m_frame.get());
    modal.setModal(true);
    modal.show();
    modal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&modal));
    // With a modal dialog active, neither Ctrl+N nor Ctrl+O gets through: no new question appears
    // and no file dialog opens.
    QTest::keyClick(&modal, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&modal, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QVERIFY(m_host->fileDialogs.empty());
  }

  void acceleratorKeysRouteTheirCommandsOnlyWhileEnabled() {
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // Clears calls first so each key press is judged alone; modifiers default to Ctrl.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
      m_frame->calls.clear();
      QTest::keyClick(m_frame.get(), key, modifiers);
    };
    // Keys of grayed items send nothing.
    press(Qt::Key_S);
    press(Qt::Key_F);
    press(Qt::Key_G);
    press(Qt::Key_F1, Qt::NoModifier);
    // Before a project is open, Save, Find, Find Again and F1 are grayed, so their keys reach
    // nothing.
    QVERIFY(m_frame->calls.isEmpty());
    QVERIFY(m_host->messages.empty());

    OpenProject();
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    press(Qt::Key_F1, Qt::NoModifier);
    QCOMPARE(m_frame->calls, QStringList{"RunGotoDialog"});
    press(Qt::Key_F);
    QCOMPARE(m_frame->calls, QStringList{"RunFindDialog"});
    press(Qt::Key_G);
    QCOMPARE(m_frame->calls, QStringList{"FindAgain"});
    // Ctrl+Z, Ctrl+X and Ctrl+C reach no entry point.
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_C}) {
      press(key);
      QVERIFY(m_frame->calls.isEmpty());
    }
    m_frame->dispatch(Command::ViewCode);
    // Even with a Code view open, F2 to F4 record no call.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
      press(key, Qt::NoModifier);
      QVERIFY2(m_frame->calls.isEmpty(), qPrintable(m_frame->calls.join(",")));
    }
    QVERIFY(m_host->messages.empty());

    Edit();
    // Answers are used in order: No to the save question, so nothing is written; then Cancel to
    // each close question from Ctrl+N and Ctrl+O, so no file dialog opens and the project stays
    // open.
    m_host->answers = {Answer::No, Answer::Cancel, Answer::Cancel};
    press(Qt::Key_S);
    press(Qt::Key_N);
    press(Qt::Key_O);
    QCOMPARE(m_host->messages.size(), size_t(3));
    // The save question is owned by the frame, shows the ROM path as its text and "Save to
    // file..." as its caption.
    QVERIFY((m_host->messages[0] == ShownMessage{Owner::Frame, m_romPath, "Save to file...", Buttons::YesNoCancel}));
    QCOMPARE(m_host->messages[1].text, std::string("Saves changes before closing?"));
    QCOMPARE(m_host->messages[2].text, std::string("Saves changes before closing?"));
    QVERIFY(m_host->fileDialogs.empty());
    QCOMPARE(m_app->project.ProjectOpen, 1);
  }

  void editingKeysKeepTheirMeaningInTextFields() {
    // A window owned by the frame: its line edit must keep the usual cut, undo and copy behaviour
    // instead of firing the frame's commands.
    QWidget window(m_frame.get(), Qt::Window);
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString(""));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("abc"));
    QApplication::clipboard()->clear();
    // Selects two characters from position 1 of "abc", so the copy puts "bc" on the clipboard.
    edit->setSelection(1, 2);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("bc"));
    QVERIFY(m_frame->calls.isEmpty());
  }

  void projectOpenEnablesAndCloseGraysEveryItem() {
    // Commands usable once a project is open, versus those that stay grayed until a Code view
    // needs them.
    const int project[] = {103, 104, 106, 114, 115, 116, 111, 112, 113, 128, 129, 130, 131};
    const int codeView[] = {110, 123, 124, 117, 118, 119, 120, 121, 122};
    for (int c : project) QVERIFY(!A(c)->isEnabled());
    OpenProject();
    for (int c : project) QVERIFY2(A(c)->isEnabled(), qPrintable(QString::number(c)));
    for (int c : codeView) QVERIFY(!A(c)->isEnabled());
    // The toolbar button follows its action's state, checked for one command on open and again on
    // close.
    QVERIFY(m_frame->Toolbar()->widgetForAction(A(103))->isEnabled());

    ProjectWindow* window = m_frame->Project();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Project Window"));
    QVERIFY(window->windowFlags() & Qt::Tool);
    QTreeWidgetItem* root = window->Tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QString("game.smc"));
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), QString("Code"));
    QCOMPARE(root->child(1)->text(0), QString("Data"));

    m_frame->dispatch(Command::ViewCode);
    m_frame->dispatch(Command::ViewData);
    // Both views are opened so the test can show that closing the project also closes them.
    QVERIFY(m_frame->CodeViewOpen() && m_frame->DataViewOpen());

    // The project window's close box closes the project.
    window->close();
    for (int c : project) QVERIFY2(!A(c)->isEnabled(), qPrintable(QString::number(c)));
    QVERIFY(!m_frame->Toolbar()->widgetForAction(A(103))->isEnabled());
    QVERIFY(!m_frame->CodeViewOpen());
    QVERIFY(!m_frame->DataViewOpen());
    QVERIFY(!m_frame->Project());
    QCOMPARE(m_app->project.ProjectOpen, 0);
    // The three commands checked here stay usable with no project open.
    QVERIFY(A(101)->isEnabled() && A(102)->isEnabled() && A(134)->isEnabled());
    QVERIFY(m_host->messages.empty());
  }

  void closeCommandWithNothingChangedClosesWithoutQuestion() {
    OpenProject();
    m_frame->dispatch(Command::CloseProject);
    QCOMPARE(m_app->project.ProjectOpen, 0);
    QVERIFY(m_host->messages.empty());
    QVERIFY(!A(106)->isEnabled());
    // Closing without changes writes nothing: the file still holds the original bytes.
    QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_rom);
  }

  void commandsRouteToTheirEntryPoints() {
    OpenProject();
    // Without a Code view, the forwarded commands go nowhere.
    m_frame->dispatch(Command::FollowJump);
    // FollowJump is still dispatched, but with no Code view to forward to, no entry point records
    // a call.
    QVERIFY(m_frame->calls.isEmpty());

    m_frame->dispatch(Command::ViewCode);
    m_frame->calls.clear();
    // The Code view commands are forwarded with their own number, and the dialog commands call
    // their run methods; 129 and 130 share one method told apart by the command. 116 is dispatched
    // while no Data view is open, so it opens one.
    const std::pair<int, const char*> routes[] = {
        {110, "ForwardToCodeView 110"}, {117, "ForwardToCodeView 117"}, {118, "ForwardToCodeView 118"},
        {119, "ForwardToCodeView 119"}, {120, "ForwardToCodeView 120"}, {121, "ForwardToCodeView 121"},
        {122, "ForwardToCodeView 122"}, {123, "ForwardToCodeView 123"}, {124, "ForwardToCodeView 124"},
        {111, "RunFindDialog"},         {112, "FindAgain"},             {113, "RunGotoDialog"},
        {128, "RunAddLabelDialog"},     {129, "RunModifyLabelDialog 129"},
        {130, "RunModifyLabelDialog 130"}, {131, "RunDumpDialog"},     {116, "OpenDataView"},
    };
    for (auto [command, call] : routes) {
      m_frame->calls.clear();
      m_frame->dispatch(static_cast<Command>(command));
      QCOMPARE(m_frame->calls, QStringList{call});
    }
    // Keys without a handler do nothing at all, nor do the undo and redo keys with nothing
    // to undo or redo.
    for (int command : {107, 108, 109, 125, 126, 127, 139, 140}) {
      m_frame->calls.clear();
      m_frame->dispatch(static_cast<Command>(command));
      QVERIFY(m_frame->calls.isEmpty());
    }
    QVERIFY(m_host->messages.empty());
    QVERIFY(m_host->fileDialogs.empty());
  }

  void projectCommandsRouteToTheProjectOperations() {
    // A nullopt file name answers the dialog as cancelled, so only the dialog's first filter or
    // its save flag is checked and no project opens.
    m_host->fileNames = {std::nullopt};
    m_frame->dispatch(Command::NewProject);
    QCOMPARE(m_host->fileDialogs.back().filters[0].name, std::string("SNES Rom (*.smc;*.sfc;*.fig;*.swc)"));
    m_host->fileNames = {std::nullopt};
    m_frame->dispatch(Command::OpenProject);
    QCOMPARE(m_host->fileDialogs.back().filters[0].name, std::string("Corvo Project File  (*.cvj)"));
    OpenProject();
    m_host->fileNames = {std::nullopt};
    m_frame->dispatch(Command::SaveProjectAs);
    QVERIFY(m_host->fileDialogs.back().save);
  }

  void viewCommandsOpenOneViewEach() {
    OpenProject();
    m_frame->dispatch(Command::ViewCode);
    // The second ViewCode finds the view already open and does not call OpenCodeView again.
    m_frame->dispatch(Command::ViewCode);
    QCOMPARE(m_frame->calls, QStringList{"OpenCodeView"});
    m_frame->CodeViewWindow()->close();  // the view deletes itself
    // Retried because the closed window is deleted later rather than at once.
    QTRY_VERIFY(!m_frame->CodeViewOpen());
    m_frame->dispatch(Command::ViewCode);
    QCOMPARE(m_frame->calls, (QStringList{"OpenCodeView", "OpenCodeView"}));

    m_frame->calls.clear();
    m_frame->dispatch(Command::ViewData);
    m_frame->dispatch(Command::ViewData);
    QCOMPARE(m_frame->calls, QStringList{"OpenDataView"});
    m_frame->DataViewWindow()->close();
    QTRY_VERIFY(!m_frame->DataViewOpen());
    m_frame->dispatch(Command::ViewData);
    QCOMPARE(m_frame->calls, (QStringList{"OpenDataView", "OpenDataView"}));
  }

  void exitWithNothingChangedAsksAndWritesNothing() {
    OpenProject();
    // A project file name is queued, yet Exit with no changes must not use it: the folder still
    // holds only the ROM.
    m_host->fileNames = {(m_dir->path() + "/p.cvj").toStdString()};
    m_frame->dispatch(Command::Exit);
    QVERIFY(!m_frame->isVisible());
    QVERIFY(m_host->messages.empty());
    QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_rom);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"game.smc"});
    QCOMPARE(m_app->project.ProjectOpen, 0);
  }

  // Close, Exit and both close boxes ask first while the project has changes: Cancel keeps
  // everything, as does Yes whose save failed; No closes. The title shows the changes.
  void closingWithChangesAsksEverywhere() {
    struct Way {
      const char* name;
      // Close and the project window's close box always leave the frame, so they return true; Exit
      // and the frame's close box report whether the frame is still visible.
      std::function<bool()> close;  // whether the frame itself is still there afterwards
    };
    const std::vector<Way> ways = {
        {"File > Close", [this] { MenuItem(*m_frame, "&File", "&Close")->trigger(); return true; }},
        {"File > Exit", [this] { MenuItem(*m_frame, "&File", "E&xit")->trigger(); return m_frame->isVisible(); }},
        {"the frame's close box", [this] { m_frame->close(); return m_frame->isVisible(); }},
        {"the project window's close box", [this] { m_frame->Project()->close(); return true; }},
    };
    for (const Way& way : ways) {
      // Shown again each round because a No answer to Exit or to the frame's close box hides the
      // frame.
      m_frame->show();
      OpenProject();
      QVERIFY(!m_frame->isWindowModified());
      Edit();
      QVERIFY2(m_frame->isWindowModified(), way.name);
      // Snapshot of the edited image, used to prove that Cancel neither saves nor reverts it.
      const std::vector<uint8_t> edited = m_app->rom.RomImage;

      m_host->answers = {Answer::Cancel};
      QVERIFY2(way.close(), way.name);
      QCOMPARE(m_host->messages.size(), size_t(1));
      QVERIFY((m_host->messages[0] ==
               ShownMessage{Owner::Frame, "Saves changes before closing?", "Warning!", Buttons::YesNoCancel}));
      QCOMPARE(m_app->project.ProjectOpen, 1);
      QVERIFY2(m_frame->Project() && m_frame->Project()->isVisible(), way.name);
      QCOMPARE(m_app->rom.RomImage, edited);
      QVERIFY(m_frame->isWindowModified());

      // Yes whose save fails (the ROM's name is now a folder): everything stays.
      QDir(m_dir->path()).remove("game.smc");
      QDir(m_dir->path()).mkdir("game.smc");
      m_host->answers = {Answer::Yes};
      QVERIFY2(way.close(), way.name);
      // Three messages by now: the question from the Cancel round, the question again, then the
      // error with the system's reason appended.
      QCOMPARE(m_host->messages.size(), size_t(3));
      QCOMPARE(m_host->messages[2].text, std::string("Can't open rom for writing.\n\nIs a directory"));
      QCOMPARE(m_app->project.ProjectOpen, 1);
      QVERIFY(m_frame->isWindowModified());
      // The folder is removed and the file restored so the No round can compare against the
      // original bytes.
      QDir(m_dir->path()).rmdir("game.smc");
      corvedit::testing::WriteFile(m_romPath, m_rom);

      m_host->answers = {Answer::No};
      // No closes without saving, so the file on disk is the original and the title mark goes
      // away.
      way.close();
      QCOMPARE(m_app->project.ProjectOpen, 0);
      QVERIFY(!m_frame->isWindowModified());
      QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_rom);
      QCOMPARE(m_host->unexpected, 0);
    }
  }

  // Saving clears the mark; undoing back to what was saved clears it too.
  void titleShowsChangesNotSaved() {
    OpenProject();
    Edit();
    QVERIFY(m_frame->isWindowModified());
    m_host->answers = {Answer::Yes};
    // Yes to the save question writes the image, after which the file matches memory and the mark
    // clears.
    m_frame->dispatch(Command::SaveProject);
    QVERIFY(!m_frame->isWindowModified());
    QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_app->rom.RomImage);
    Edit();
    QVERIFY(m_frame->isWindowModified());
    // Undo returns the image to what was saved, so the mark clears; Redo brings the change back,
    // and the mark with it.
    m_frame->dispatch(Command::UndoChange);
    QVERIFY(!m_frame->isWindowModified());
    m_frame->dispatch(Command::RedoChange);
    QVERIFY(m_frame->isWindowModified());
  }

  void saveProjectAsksFirstAndNoWritesNothing() {
    OpenProject();
    Edit();
    m_host->answers = {Answer::No};
    // Saving asks first; No leaves the file with its original bytes.
    m_frame->dispatch(Command::SaveProject);
    QCOMPARE(m_host->messages.size(), size_t(1));
    QVERIFY((m_host->messages[0] == ShownMessage{Owner::Frame, m_romPath, "Save to file...", Buttons::YesNoCancel}));
    QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_rom);
    m_host->answers = {Answer::Yes};
    m_frame->dispatch(Command::SaveProject);
    QCOMPARE(corvedit::testing::ReadFile(m_romPath), m_app->rom.RomImage);
  }

  void romInfoShowsTheHeaderAndOpensOnce() {
    OpenProject();
    QWidget* seen = nullptr;
    int nested = 0;
    WithNextModal([&] { m_frame->dispatch(Command::RomInfo); }, [&](QDialog* modal) {
      seen = modal;
      QVERIFY(m_frame->RomInfoOpen());
      // A second request while the dialog shows opens nothing.
      QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() != seen) ++nested;
      });
      m_frame->dispatch(Command::RomInfo);
      // Runs the queued timer while the first dialog is still the active modal.
      QCoreApplication::processEvents();
    });
    QVERIFY(seen);
    QCOMPARE(nested, 0);
    // Once the dialog closes, the frame no longer reports it open, so a later request could show
    // it again.
    QVERIFY(!m_frame->RomInfoOpen());
  }

  void romInfoContents() {
    OpenProject();
    QStringList texts;
    QString group;
    QColor background;
    WithNextModal([&] { m_frame->dispatch(Command::RomInfo); }, [&](QDialog* modal) {
      QCOMPARE(modal->windowTitle(), QString("Rom Info..."));
      group = modal->findChild<QGroupBox*>("101")->title();
      background = modal->palette().color(QPalette::Window);
      int lastY = -1;
      // Label object names in the order they must appear from top to bottom.
      for (const char* id : {"605", "607", "600", "603", "606", "601", "604", "608", "602"}) {
        QLabel* line = modal->findChild<QLabel*>(id);
        texts << line->text();
        // Top to bottom in this order, all starting at the same left edge.
        QPoint at = line->mapTo(modal, QPoint(0, 0));
        // Problems are added to texts rather than asserted here, so the final comparison shows
        // them next to the label texts.
        if (at.y() <= lastY) texts << QString("out of order: ") + id;
        lastY = at.y();
        // Each label's left edge is compared with the first label's.
        if (at.x() != modal->findChild<QLabel*>("605")->mapTo(modal, QPoint(0, 0)).x()) texts << "not aligned";
      }
      QVERIFY(modal->font().fixedPitch() || modal->font().styleHint() == QFont::TypeWriter);
    });
    QCOMPARE(group, QString("game.smc"));
    // The dialog background is set to the grey with all three channels at 0xC0.
    QCOMPARE(background, QColor(0xC0, 0xC0, 0xC0));
    // The header lines of the ROM that init wrote, padded so that the colons line up in the
    // fixed-pitch font.
    QCOMPARE(texts, (QStringList{"Title     : CORVEDIT TEST ROM   ", "HiRom     : No", "Type      : ROM + SRAM",
                                 "Rom Size  : 2 MB", "Ram Size  : 64 KBits", "File Size : 65536 bytes",
                                 "Country   : America", "NMI/VBL   : 8123", "Reset     : 8000"}));
  }

  void aboutDialog() {
    QString title;
    QSize picture;
    WithNextModal([&] { m_frame->dispatch(Command::About); }, [&](QDialog* modal) {
      title = modal->windowTitle();
      // The first QLabel found holds the picture; only its size is checked.
      picture = modal->findChild<QLabel*>()->pixmap().size();
    });
    QCOMPARE(title, QString("About this Program"));
    QCOMPARE(picture, QSize(242, 222));
  }

  void helpAndReference() {
    m_frame->dispatch(Command::Help);
    HelpWindow* help = m_frame->Help();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->Browser()->toPlainText().contains("Project Window"));
    m_frame->dispatch(Command::Reference);
    // Reference reuses the Help window, replacing the browser's text instead of opening a second
    // window.
    QCOMPARE(m_frame->Help(), help);
    QString reference = help->Browser()->toPlainText();
    QVERIFY(reference.contains("65c816 Reference"));
    QVERIFY(reference.contains("XCE"));
    QVERIFY(reference.contains("MVN"));
  }
};

// Generates main, which creates the application and runs every private slot of FrameTest, calling
// init before each test and cleanup after it. The moc include is needed because this .cpp declares
// a Q_OBJECT class.
QTEST_MAIN(FrameTest)
#include "test_frame.moc"
