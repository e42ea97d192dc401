// The frame: a small fixed bar with the menu and the toolbar. It owns every command's
// QAction, routes every command number through `dispatch`, and carries out the project's
// effects on windows (project window, enabling, closing the views).
#pragma once

#include <map>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "common/host.h"
#include "model/app_state.h"
#include "model/view_navigator.h"
#include "project/mapping_plugin.h"
#include "project/project.h"
#include "shell/help_window.h"
#include "shell/project_window.h"
#include "widgets/command_actions.h"

class QToolBar;

namespace corvedit {

class FrameWindow : public QMainWindow, public CommandActions, public ProjectShell, public ViewNavigator {
  Q_OBJECT

 public:
  // `startupDir` is the program's own directory, where mapping plug-ins are looked up.
  FrameWindow(AppState& app, Host& host, const std::string& startupDir, QWidget* parent = nullptr);
  ~FrameWindow() override;

  QAction* Action(Command command) override;
  void dispatch(Command command);

  // Opens a file named on the command line or dropped on the frame: a project file as Open
  // Project does, any other file as the ROM of a new project (OpenNamedFile).
  void OpenFile(const std::string& path);

  Session& ProjectSession() { return m_session; }
  QToolBar* Toolbar() const { return m_toolbar; }
  ProjectWindow* Project() const { return m_projectWindow; }
  HelpWindow* Help() const { return m_help; }
  QWidget* CodeViewWindow() const { return m_codeWindow; }
  QWidget* DataViewWindow() const { return m_dataWindow; }
  bool CodeViewOpen() const { return !m_codeWindow.isNull(); }
  bool DataViewOpen() const { return !m_dataWindow.isNull(); }
  bool RomInfoOpen() const { return m_romInfoOpen; }

  // Entry points of the views and dialogs that the routing calls; virtual so that a test can
  // record what the routing asked for.
  // Creates and shows the Code view window; runs only while no Code view is open.
  virtual void OpenCodeView();
  // The commands the table marks as the Code view's (110, 117 to 124); runs only while it
  // is open.
  virtual void ForwardToCodeView(Command command);
  // Creates the Data view window and hands it to AdoptDataWindow; runs only while no Data view is open.
  virtual void OpenDataView();
  virtual void RunFindDialog();
  // Repeats the last search; opens Find instead while there is no pattern yet.
  virtual void FindAgain();
  virtual void RunGotoDialog();
  virtual void RunAddLabelDialog();
  // One dialog for Modify (129) and Destroy (130) Label.
  virtual void RunModifyLabelDialog(Command command);
  virtual void RunDumpDialog();

  // ProjectShell: the project's effects on windows.
  void OpenProjectWindow() override;
  void DestroyProjectWindow() override;
  void SetProjectCommandsEnabled(bool enabled) override;
  void CloseViews() override;

  // ViewNavigator: the views as the dialogs and the search reach them.
  void OpenView(ViewKind view) override;
  int ShowOffset(ViewKind view, uint32_t offset) override;

 protected:
  // A view window the frame keeps as CodeWindow or DataWindow; the view is open while the
  // widget exists (it deletes itself when closed).
  void AdoptCodeWindow(QWidget* window);
  void AdoptDataWindow(QWidget* window);

  void closeEvent(QCloseEvent* event) override;
  // One local file dropped on the frame is opened as OpenFile opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildActions();
  void BuildMenu();
  void BuildToolbar();
  void ShowRomInfo();
  void ShowAbout();
  void ShowHelp(bool reference);
  // After a label dialog: an open Code view shows the names as they now are.
  void RefreshCodeView();
  // Command 150: the width analysis on the open project; an open Code view shows the notes.
  void AnalyzeWidths();
  // Command 151: the open project as source, in a folder the user chooses.
  void ExportSource();
  // Undo (redo false) or Redo, and the views showing what it put back.
  void UndoOrRedo(bool redo);
  // Undo and Redo grayed while there is nothing to undo or redo.
  void ShowHistoryState();
  // Gives the keyboard back to the view a dialog has just shown something in.
  void ActivateShownView();

  AppState& m_app;
  Host& m_host;
  MappingPlugin m_plugin;
  Session m_session;
  std::map<Command, QAction*> m_actions;
  QToolBar* m_toolbar = nullptr;
  QPointer<ProjectWindow> m_projectWindow;
  QPointer<QWidget> m_codeWindow;
  QPointer<QWidget> m_dataWindow;
  QPointer<HelpWindow> m_help;
  QPointer<QWidget> m_shownView;  // the view window a go-to or search showed something in last
  bool m_romInfoOpen = false;
};

}  // namespace corvedit
