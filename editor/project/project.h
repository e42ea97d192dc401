// Creating, opening, saving and closing projects.
#pragma once

#include <cstdio>
#include <string>

#include "common/host.h"
#include "corvo.h"
#include "model/app_state.h"
#include "project/mapping_plugin.h"
#include "project/project_file.h"

namespace corvedit {

// The effects of the project's lifetime on windows, implemented by the frame.
class ProjectShell {
 public:
  virtual ~ProjectShell() = default;
  // Creates and shows the project window for the open project.
  virtual void OpenProjectWindow() = 0;
  // Destroys the project window; called once its project has been released.
  virtual void DestroyProjectWindow() = 0;
  // Enables or grays the project commands (save, close, views, go, labels, dump).
  virtual void SetProjectCommandsEnabled(bool enabled) = 0;
  // Destroys the Data view and then the Code view, where open.
  virtual void CloseViews() = 0;
};

// What the project operations work on.
struct Session {
  AppState& app;
  Host& host;
  ProjectShell& shell;
  MappingPlugin& plugin;
  std::string StartupDir;  // the program's own directory: where mapping plug-ins are looked up
  LabelBlockIo labels{};
};

// The file dialogs' type lists.
const std::vector<FileFilter>& RomFileFilters();
const std::vector<FileFilter>& ProjectFileFilters();

// The text after the last "/" or "\" of a path (project files written on Windows carry
// backslashes); the whole path when it has neither.
std::string RomFileNameOf(const std::string& romPath);

// Closes the open project, asking "Saves changes before closing?" first when the image, the
// labels or the notes changed since it was read or last saved (nothing is asked otherwise).
// Cancel returns -1 with nothing changed. Yes saves first, asking for a project file's name
// when labels or notes changed and the project has none; a save that fails or is cancelled
// also returns -1 and keeps the project open. Command 106, Exit, the close boxes and New and
// Open Project all close through here. 0 when no project is open any more.
int CloseCurrentProject(Session& s);

// Command 101. `clearLabels` is false only for the New Project that Open Project runs after
// the project's ROM could not be found, which keeps the labels just read.
int NewProject(Session& s, bool clearLabels = true);
int OpenProject(Session& s);
// Writes the ROM file when its bytes changed since read or last saved, then the project file
// when the project has a name; each failure is shown with the system's reason and returns -1.
int SaveProject(Session& s);
// Command 103 from the frame: shows the ROM path under "Save to file..." and saves on Yes.
int ConfirmSaveProject(Session& s);
// Asks for the project file's name (".cvj" added to a name without an extension) and saves;
// a failed save leaves the project's name as it was. Always 0.
int SaveProjectAs(Session& s);

// Releases the ROM image and copier header, empties the undo history and clears ProjectOpen.
void FreeProject(AppState& app);

// The project window goes away (command 106, its close box, the question before a new
// project, the frame closing): grays the commands, empties the paths, puts the engine's own
// conversion back and unloads the plug-in, frees the project, closes the views and the
// project window. Nothing is asked and nothing is saved. Does nothing without a project.
void CloseProject(Session& s);

}  // namespace corvedit
