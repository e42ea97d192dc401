#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "corvo.h"
#include "model/app_state.h"
#include "project/open_from_outside.h"
#include "shell/frame_window.h"
#include "shell/project_window.h"
#include "shell/qt_host.h"

namespace {

corvedit::Host* fatalHost = nullptr;

// The engine's one fatal error: a failed allocation. The box has no owner.
void ShowFatalError(const char* text, const char* caption) {
  if (fatalHost) fatalHost->Message(corvedit::Owner::None, text, caption);
  std::exit(1);
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

}  // namespace

int main(int argc, char** argv) {
  // Help and version answer before the display is opened, so that they need none.
  corvedit::EditorArguments arguments = corvedit::ParseEditorArguments(Arguments(argc, argv));
  if (arguments.action == corvedit::EditorArguments::Action::Help) {
    std::fputs(corvedit::EditorUsage().c_str(), stdout);
    return 0;
  }
  if (arguments.action == corvedit::EditorArguments::Action::Version) {
    std::printf("corvedit %s\n", CORVEDIT_VERSION);
    return 0;
  }
  QApplication application(argc, argv);
  QCoreApplication::setApplicationVersion(CORVEDIT_VERSION);
  // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
  arguments = corvedit::ParseEditorArguments(Arguments(argc, argv));
  if (arguments.action == corvedit::EditorArguments::Action::Refuse) {
    std::fprintf(stderr, "corvedit: %s\nTry 'corvedit --help' for more information.\n", arguments.problem.c_str());
    return 2;
  }
  // Desktops match the windows to the installed desktop entry, and so to the program's icon.
  QGuiApplication::setDesktopFileName("org.corvidforgeworks.corvedit");
  corvedit::AppState state;
  corvedit::QtHost host;
  fatalHost = &host;
  set_fatal_error_handler(ShowFatalError);
  // Plug-ins are looked up beside the program only, never in the current directory.
  std::string startupDir = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
  corvedit::FrameWindow frame(state, host, startupDir);
  host.SetOwners([&frame](corvedit::Owner owner) -> QWidget* {
    if (owner == corvedit::Owner::ProjectWindow && frame.Project()) return frame.Project();
    if (owner == corvedit::Owner::CodeView && frame.CodeViewWindow()) return frame.CodeViewWindow();
    if (owner == corvedit::Owner::DataView && frame.DataViewWindow()) return frame.DataViewWindow();
    return &frame;
  });
  frame.show();
  // The file named on the command line opens once the frame is up, as if chosen in its dialog.
  if (!arguments.file.empty()) QTimer::singleShot(0, &frame, [&frame, &arguments] { frame.OpenFile(arguments.file); });
  return application.exec();
}
