// Widget tests of the program's commands through the real frame: a frame window over a
// scratch folder with a scripted host, made afresh for every test, and the menus as the user
// finds them.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvo.h"
#include "engine_state.h"
#include "fake_host.h"
#include "rom_builder.h"
#include "shell/frame_window.h"

namespace corvedit::testing {

// The item with this text (its shortcut aside) in the popup with this title.
inline QAction* MenuItem(QMainWindow& frame, const QString& popup, const QString& item) {
  for (QAction* menu : frame.menuBar()->actions()) {
    if (menu->text() != popup || !menu->menu()) continue;
    for (QAction* action : menu->menu()->actions())
      if (action->text().section('\t', 0, 0) == item) return action;
  }
  return nullptr;
}

// The base of a test class: StartFrame in init(), StopFrame in cleanup().
class FrameFixture : public QObject {
 protected:
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<AppState> m_app;
  std::unique_ptr<FakeHost> m_host;
  std::unique_ptr<FrameWindow> m_frame;
  QString m_romPath;  // the ROM file NewProject opens

  // The engine as at program start, a new folder, state and host, and the frame shown.
  void StartFrame() {
    ResetEngineState();
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = std::make_unique<AppState>();
    m_host = std::make_unique<FakeHost>();
    m_frame = std::make_unique<FrameWindow>(*m_app, *m_host, m_dir->path().toStdString());
    m_frame->show();
  }

  // Deletes the frame and what the windows left to delete, then everything else the test
  // made, the engine's labels and notes included.
  void StopFrame() {
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_host.reset();
    m_app.reset();
    m_dir.reset();
    ClearLabelsAndNotes();
  }

  // A file in the test's folder.
  QString Path(const char* name) const { return m_dir->path() + "/" + name; }
  // A file's whole contents as text.
  static std::string Contents(const QString& path) {
    const std::vector<uint8_t> bytes = ReadFile(path.toStdString());
    return {bytes.begin(), bytes.end()};
  }

  // The ROM file in the folder: a copy of the demo ROM, or the given bytes.
  void CopyDemoRom() {
    m_romPath = m_dir->path() + "/demo.smc";
    QVERIFY(QFile::copy(CORVO_DEMO_DIR "/demo.smc", m_romPath));
  }
  void WriteRom(const std::vector<uint8_t>& bytes) {
    m_romPath = m_dir->path() + "/game.smc";
    WriteFile(m_romPath.toStdString(), bytes);
  }

  // "New Project..." from the File menu, the host choosing the ROM file.
  void NewProject() {
    m_host->fileNames = {m_romPath.toStdString()};
    MenuItem("&File", "&New Project...")->trigger();
    QCOMPARE(m_app->project.ProjectOpen, 1);
  }

  QAction* MenuItem(const QString& popup, const QString& item) {
    return testing::MenuItem(*m_frame, popup, item);
  }
};

}  // namespace corvedit::testing
