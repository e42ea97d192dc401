#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "corvo.h"
#include "model/app_state.h"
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

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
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
  return application.exec();
}
