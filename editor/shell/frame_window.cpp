/*
 * Builds one QAction per command-table entry, places them in the menu and the toolbar, and routes
 * each triggered command through dispatch to the project session, the dialogs, the views or the
 * search. The Code and Data view windows are held in QPointer, so a view that deletes itself on
 * closing reads as not open. A dialog that may show an offset first clears m_shownView; ShowOffset
 * records the window that showed it, and ActivateShownView gives that window the focus once the
 * dialog closes. The undo history's change callback keeps Undo, Redo and the title's modified
 * marker up to date.
 */
#include "shell/frame_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMenuBar>
#include <QToolBar>

#include "analysis/analyze_widths.h"
#include "codeview/code_window.h"
#include "dataview/data_nav.h"
#include "dataview/data_window.h"
#include "dialogs/dump_dialog.h"
#include "dialogs/find_dialog.h"
#include "dialogs/goto_dialog.h"
#include "dialogs/label_add_dialog.h"
#include "dialogs/label_modify_dialog.h"
#include "dialogs/rom_info_dialog.h"
#include "dump/source_export_action.h"
#include "labels/symbol_files.h"
#include "model/command_table.h"
#include "project/open_from_outside.h"
#include "search/search.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell/project_window.h"
#include "shell/toolbar_icons.h"

// Q_INIT_RESOURCE has to be used outside any namespace, so it is wrapped in a global function; it
// registers the resources compiled under the name corvedit before anything uses them.
static void InitResources() { Q_INIT_RESOURCE(corvedit); }

namespace corvedit {

FrameWindow::FrameWindow(AppState& app, Host& host, const std::string& startupDir, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_host(host), m_session{app, host, *this, m_plugin, startupDir} {
  InitResources();
  // "[*]" shows "*" while the project has changes not saved (setWindowModified).
  setWindowTitle("SNES Corvidforgeworks Development Kit[*]");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  BuildActions();
  BuildMenu();
  BuildToolbar();
  // The callback and the first ShowHistoryState call come after BuildActions, because
  // ShowHistoryState reaches the Undo and Redo actions through Action, which gives null before
  // they exist.
  m_app.rom.History.changed = [this] { ShowHistoryState(); };
  ShowHistoryState();
  // The frame is only the menu bar and the toolbar, fixed in size and placed at the screen's top
  // left; the views open as windows of their own.
  setFixedSize(640, 70);
  move(0, 0);
  setAcceptDrops(true);
}

FrameWindow::~FrameWindow() {
  // Windows the frame owns go first, while the state and the actions they use still exist;
  // the project window's going releases the project.
  CloseProject(m_session);
  CloseViews();
  // The history lives in AppState, which outlives the frame; clearing the callback keeps it from
  // calling ShowHistoryState on a destroyed frame.
  m_app.rom.History.changed = nullptr;
}

void FrameWindow::BuildActions() {
  for (const CommandInfo& info : CommandTable()) {
    auto* action = new QAction(QString::fromLatin1(info.text), this);
    // The command number is stored on the action as well as captured by the lambda below.
    action->setData(static_cast<int>(info.command));
    action->setEnabled(info.enabled);
    action->setCheckable(info.checkable);
    if (info.tooltip[0]) action->setToolTip(QString::fromLatin1(info.tooltip));
    if (info.image != ToolImage::None) action->setIcon(QIcon(ToolbarImage(info.image)));
    if (info.shortcut[0]) {
      action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
      // Accelerators reach the frame from every window of the program that is not blocked
      // by a modal dialog.
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    // A menu text already shows its key after the tab; Qt must not add it a second time.
    action->setShortcutVisibleInContextMenu(false);
    Command command = info.command;
    // The lambda captures this command by value, so each action dispatches its own command.
    connect(action, &QAction::triggered, this, [this, command] { dispatch(command); });
    // Actions without a menu item (the accelerator-only keys) live on the frame.
    if (!info.text[0]) addAction(action);
    // A later table entry with the same command would replace the earlier one here, although both
    // actions stay children of the frame.
    m_actions[info.command] = action;
  }
}

void FrameWindow::BuildMenu() {
  for (const MenuPopup& popup : MenuLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(popup.title));
    for (Command item : popup.items) {
      // kSeparator marks a divider in the layout, not a real command.
      if (item == kSeparator) menu->addSeparator();
      else menu->addAction(Action(item));
    }
  }
}

void FrameWindow::BuildToolbar() {
  m_toolbar = addToolBar("Toolbar");
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(16, 16));
  m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  for (Command entry : ToolbarLayout()) {
    if (entry == kSeparator) m_toolbar->addSeparator();
    else m_toolbar->addAction(Action(entry));
  }
}

// Gives the action BuildActions made for the command, or null for a command without one.
QAction* FrameWindow::Action(Command command) {
  auto found = m_actions.find(command);
  return found == m_actions.end() ? nullptr : found->second;
}

void FrameWindow::dispatch(Command command) {
  // Commands that belong to the Code view are dropped silently while it is closed; they never
  // reach the switch.
  if (HandledByCodeView(command)) {
    if (CodeViewOpen()) ForwardToCodeView(command);
    return;
  }
  switch (command) {
    case Command::NewProject:
      NewProject(m_session);
      break;
    case Command::OpenProject:
      OpenProject(m_session);
      break;
    case Command::SaveProject:
      ConfirmSaveProject(m_session);
      break;
    case Command::SaveProjectAs:
      SaveProjectAs(m_session);
      break;
    case Command::Exit:
      close();
      break;
    case Command::CloseProject:
      CloseCurrentProject(m_session);
      break;
    case Command::Find:
      RunFindDialog();
      break;
    case Command::FindAgain:
      FindAgain();
      break;
    case Command::Goto:
      RunGotoDialog();
      break;
    case Command::RomInfo:
      // m_romInfoOpen is set for the whole exec of ShowRomInfo, so a second Rom Info request
      // during it opens no second dialog.
      if (!m_romInfoOpen) ShowRomInfo();
      break;
    case Command::ViewCode:
      if (!CodeViewOpen()) OpenCodeView();
      break;
    case Command::ViewData:
      if (!DataViewOpen()) OpenDataView();
      break;
    case Command::AddLabel:
      RunAddLabelDialog();
      break;
    case Command::ModifyLabel:
    case Command::DestroyLabel:
      RunModifyLabelDialog(command);
      break;
    case Command::DumpCode:
      RunDumpDialog();
      break;
    case Command::Help:
      ShowHelp(false);
      break;
    case Command::Reference:
      ShowHelp(true);
      break;
    case Command::About:
      ShowAbout();
      break;
    case Command::AnalyzeWidths:
      AnalyzeWidths();
      break;
    case Command::ImportLabels:
      // Importing needs an open project. The listing is then refreshed so that the new names show.
      if (!m_app.project.ProjectOpen) break;
      RunImportLabels(m_host, m_app.rom.History, ImageSize(m_app.rom));
      RefreshCodeView();
      break;
    case Command::ExportLabels:
      if (m_app.project.ProjectOpen) RunExportLabels(m_host, ImageSize(m_app.rom));
      break;
    case Command::F2Down:
    case Command::F3Down:
    case Command::F4Down:
      // F2 to F4 go straight to an open Code window and do nothing otherwise.
      if (auto* code = qobject_cast<CodeWindow*>(CodeViewWindow())) code->FunctionKeyDown(command);
      break;
    case Command::ExportSource:
      ExportSource();
      break;
    case Command::Undo:
    case Command::UndoChange:
      UndoOrRedo(false);
      break;
    case Command::RedoChange:
    case Command::Redo:
    case Command::RedoShiftZ:
      UndoOrRedo(true);
      break;
    default:
      // Ctrl+X and Ctrl+C have no handler.
      break;
  }
}

void FrameWindow::ShowRomInfo() {
  m_romInfoOpen = true;
  RomInfoDialog dialog(m_app.rom, m_app.project.Paths.RomFileName, this);
  dialog.exec();
  m_romInfoOpen = false;
}

void FrameWindow::ShowAbout() {
  AboutDialog dialog(this);
  dialog.exec();
}

void FrameWindow::ShowHelp(bool reference) {
  // One help window is created on first use and reused. The QPointer turns null if it is ever
  // destroyed, so a new one is made then.
  if (!m_help) m_help = new HelpWindow(this);
  if (reference) m_help->ShowReference();
  else m_help->ShowGuide();
}

void FrameWindow::OpenProjectWindow() {
  // The project window reaches back through two callbacks: menu commands go to dispatch, and its
  // close request succeeds only when CloseCurrentProject returns 0.
  m_projectWindow = new ProjectWindow(
      m_app.project.Paths.RomFileName, [this](Command command) { dispatch(command); },
      [this] { return CloseCurrentProject(m_session) == 0; }, this);
  // Closing must not delete this window; only DestroyProjectWindow ends its life.
  m_projectWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  m_projectWindow->show();
}

void FrameWindow::DestroyProjectWindow() {
  // The member is cleared before the window is hidden, so nothing reached from here still finds a
  // window that is going away.
  ProjectWindow* window = m_projectWindow;
  m_projectWindow = nullptr;
  if (!window) return;
  window->hide();
  // deleteLater waits for the event loop, so the window is not destroyed while one of its own
  // handlers may still be running.
  window->deleteLater();
}

void FrameWindow::SetProjectCommandsEnabled(bool enabled) {
  // ShowHistoryState then sets Undo, Redo and the title marker from the history again, whatever
  // this loop just set them to.
  for (Command command : ProjectCommands()) Action(command)->setEnabled(enabled);
  ShowHistoryState();
}

void FrameWindow::CloseViews() {
  // Deleting a null QPointer target does nothing, so views that are already closed are skipped.
  delete m_dataWindow.data();
  delete m_codeWindow.data();
}

void FrameWindow::AdoptCodeWindow(QWidget* window) { m_codeWindow = window; }

void FrameWindow::OpenCodeView() {
  auto* window = new corvedit::CodeWindow(m_app.code, m_app.rom, m_host, *this, this);
  AdoptCodeWindow(window);
  window->show();
}

void FrameWindow::ForwardToCodeView(Command command) {
  if (auto* window = qobject_cast<corvedit::CodeWindow*>(CodeViewWindow())) window->HandleCommand(command);
}
void FrameWindow::RunAddLabelDialog() {
  AddLabelDialog dialog(m_host, m_app.rom.History, this);
  dialog.exec();
  RefreshCodeView();
}

void FrameWindow::RunModifyLabelDialog(Command) {
  ModifyLabelDialog dialog(m_host, m_app.rom.History, this);
  // The listing shows each change while the dialog stays open.
  connect(&dialog, &ModifyLabelDialog::labelsChanged, this, &FrameWindow::RefreshCodeView);
  dialog.exec();
  RefreshCodeView();
}

void FrameWindow::RunDumpDialog() {
  DumpDialog dialog(m_app.rom, m_host, this);
  dialog.exec();
}

void FrameWindow::AnalyzeWidths() {
  if (!m_app.project.ProjectOpen) return;
  // A large image takes a moment: the busy cursor shows until the figures do.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The override cursor covers only the analysis and is restored before the results are applied.
  const WidthAnalysis analysis = corvedit::AnalyzeWidths(m_app.rom);
  QApplication::restoreOverrideCursor();
  ApplyWidthAnalysis(m_app.rom, analysis, m_host);
  RefreshCodeView();
}

void FrameWindow::ExportSource() {
  if (!m_app.project.ProjectOpen) return;
  // The export calls this with true when it starts its long work and with false when it ends, so
  // the busy cursor stays paired.
  ExportSourceCommand(m_app.rom, m_app.project.Paths, m_host, [](bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  });
}

void FrameWindow::RefreshCodeView() {
  if (auto* window = qobject_cast<corvedit::CodeWindow*>(CodeViewWindow())) window->RefreshLines();
}

void FrameWindow::UndoOrRedo(bool redo) {
  const std::optional<RestoredChange> restored = redo ? Redo(m_app.rom) : Undo(m_app.rom);
  if (!restored) return;
  // The listing is decoded again from the same top line in every case: bytes, labels and
  // width notes all show in it.
  RefreshCodeView();
  // Only a restored image byte moves the Data view; label and width steps change only the listing,
  // which was refreshed above.
  if (restored->kind == StepKind::Image)
    if (auto* data = qobject_cast<DataWindow*>(DataViewWindow())) data->ShowRestored(restored->offset);
}

void FrameWindow::ShowHistoryState() {
  Action(Command::UndoChange)->setEnabled(CanUndo(m_app.rom.History));
  Action(Command::RedoChange)->setEnabled(CanRedo(m_app.rom.History));
  // The title's "*" shows only while a project is open and its history reports changes.
  setWindowModified(m_app.project.ProjectOpen && ProjectChanged(m_app.rom.History));
}

void FrameWindow::AdoptDataWindow(QWidget* window) { m_dataWindow = window; }

void FrameWindow::OpenDataView() {
  auto* window = new DataWindow(m_app.data, m_app.rom, this);
  // Typing over the image shows in the listing at once.
  connect(window, &DataWindow::imageWritten, this, [this] {
    if (auto* code = qobject_cast<CodeWindow*>(CodeViewWindow())) code->RefreshLines();
  });
  AdoptDataWindow(window);
  window->show();
}

// Going through dispatch means a view that is already open is not opened a second time.
void FrameWindow::OpenView(ViewKind view) { dispatch(view == ViewKind::Code ? Command::ViewCode : Command::ViewData); }

int FrameWindow::ShowOffset(ViewKind view, uint32_t offset) {
  int shown;
  QWidget* window;
  if (view == ViewKind::Code) {
    auto* code = qobject_cast<CodeWindow*>(CodeViewWindow());
    // With no window open, the view's model state is still moved, so the view opens at that offset
    // later.
    shown = code ? code->GoTo(offset) : CodeViewGoTo(m_app.code, m_app.rom, offset);
    window = code;
  } else {
    auto* data = qobject_cast<DataWindow*>(DataViewWindow());
    shown = data ? data->GoTo(offset) : DataViewGoTo(m_app.data, m_app.rom, offset);
    window = data;
  }
  // A window is recorded only when the offset was shown; if no window exists, this records null.
  if (shown == 0) m_shownView = window;
  return shown;
}

void FrameWindow::ActivateShownView() {
  // Closing a modal dialog activates its owner, the frame; the view keeps the focus it took.
  QWidget* view = m_shownView;
  m_shownView = nullptr;
  if (!view) return;
  view->raise();
  view->activateWindow();
}

void FrameWindow::RunFindDialog() {
  // Clearing first keeps a view from an earlier dialog from being activated when this one shows
  // nothing.
  m_shownView = nullptr;
  FindDialog dialog(m_app, *this, m_host, this);
  dialog.exec();
  ActivateShownView();
}

void FrameWindow::FindAgain() {
  m_shownView = nullptr;
  // A false result means no pattern has been built yet, so the Find dialog opens instead, and it
  // handles the activation itself.
  if (!RepeatSearch(m_app, *this, m_host)) {
    RunFindDialog();
    return;
  }
  ActivateShownView();
}

void FrameWindow::RunGotoDialog() {
  m_shownView = nullptr;
  GotoDialog dialog(m_app, *this, m_host, this);
  dialog.exec();
  ActivateShownView();
}

void FrameWindow::OpenFile(const std::string& path) { OpenNamedFile(m_session, path); }

namespace {

// The one local file a drag carries, or an empty path.
QString DroppedFile(const QMimeData* data) {
  // Only a drag that carries exactly one URL, and that URL a local file, is taken.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FrameWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The drag's source waits for the drop to end: the file is opened, with its questions and
  // messages, once it has.
  const std::string file = path.toLocal8Bit().toStdString();
  // The queued call runs after the drop has returned, so the drag's source is not kept waiting by
  // the open's dialogs.
  QMetaObject::invokeMethod(this, [this, file] { OpenFile(file); }, Qt::QueuedConnection);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  // A project with changes asks first; Cancel, or a save that failed, keeps the program open.
  if (CloseCurrentProject(m_session) != 0) {
    event->ignore();
    return;
  }
  // The help window is closed too, so it does not stay behind once the frame has gone.
  if (m_help) m_help->close();
  event->accept();
  // quit ends the event loop even if other top-level windows are still shown.
  QCoreApplication::quit();
}

}  // namespace corvedit
