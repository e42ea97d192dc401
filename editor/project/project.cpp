#include "project/project.h"

#include <cstring>

#include "common/atomic_file.h"
#include "common/file_filters.h"
#include "common/input_file.h"
#include "project/rom_loader.h"

namespace corvedit {
namespace {

// Everything after a successful load: the views start at offset 0, the project window opens
// and enables the project commands, and the mapping plug-in is looked for.
void CompleteProject(Session& s) {
  ResetViews(s.app);
  // Nothing done before this project can be undone in it, and the project is as read.
  ClearHistory(s.app.rom.History);
  MarkImageSaved(s.app.rom.History);
  MarkLabelsSaved(s.app.rom.History);
  s.app.project.ProjectOpen = 1;
  s.shell.OpenProjectWindow();
  s.shell.SetProjectCommandsEnabled(true);
  s.plugin.Load(s.StartupDir, MapMode(s.app.rom), s.host, Owner::ProjectWindow);
}

}  // namespace

const std::vector<FileFilter>& RomFileFilters() {
  static const std::vector<FileFilter> filters = {
      {"SNES Rom (*.smc;*.sfc;*.fig;*.swc)", "*.smc;*.sfc;*.fig;*.swc"}, {"All Files (*.*)", "*.*"}};
  return filters;
}

const std::vector<FileFilter>& ProjectFileFilters() {
  static const std::vector<FileFilter> filters = {{"Corvo Project File  (*.cvj)", "*.cvj"},
                                                  {"All Files (*.*)", "*.*"}};
  return filters;
}

std::string RomFileNameOf(const std::string& romPath) {
  size_t cut = romPath.find_last_of("/\\");
  return cut == std::string::npos ? romPath : romPath.substr(cut + 1);
}

namespace {

// Asks for a project file's name and saves there: 1 when the dialog was cancelled, else what
// SaveProject returns. The project keeps its old name when the save fails.
int AskNameAndSave(Session& s) {
  ProjectPaths& paths = s.app.project.Paths;
  // The project file keeps the ROM path in a 260-byte field with its terminating zero.
  if (paths.RomPath.size() >= kRomPathField) {
    s.host.Message(Owner::Frame, "The ROM path is too long to be kept in a project file.", "Error");
    return -1;
  }
  std::optional<std::string> chosen =
      s.host.SaveFileName(Owner::Frame, FileKind::Project, ProjectFileFilters(), paths.ProjectPath);
  if (!chosen) return 1;
  const std::string before = paths.ProjectPath;
  paths.ProjectPath = WithDefaultSuffix(*chosen, FileKind::Project);
  if (SaveProject(s) != 0) {
    paths.ProjectPath = before;
    return -1;
  }
  s.host.FileUsed(FileKind::Project, paths.ProjectPath);
  return 0;
}

// Yes to the question: everything that changed is written. Labels and notes of a project that
// has no file yet need its name first. 0 when nothing is left unsaved.
int SaveBeforeClosing(Session& s) {
  const EditHistory& history = s.app.rom.History;
  if (LabelsChanged(history) && s.app.project.Paths.ProjectPath.empty()) {
    if (AskNameAndSave(s) != 0) return -1;
  } else if (SaveProject(s) != 0) {
    return -1;
  }
  return ProjectChanged(history) ? -1 : 0;
}

}  // namespace

int CloseCurrentProject(Session& s) {
  if (!s.app.project.ProjectOpen) return 0;
  if (ProjectChanged(s.app.rom.History)) {
    Answer answer = s.host.Message(Owner::Frame, "Saves changes before closing?", "Warning!", Buttons::YesNoCancel);
    if (answer == Answer::Cancel) return -1;
    // A save that failed has said why; the project stays open with its changes.
    if (answer == Answer::Yes && SaveBeforeClosing(s) != 0) return -1;
  }
  CloseProject(s);
  return 0;
}

int NewProject(Session& s, bool clearLabels) {
  if (CloseCurrentProject(s) != 0) return -1;
  ProjectPaths& paths = s.app.project.Paths;
  paths.RomPath.clear();
  paths.ProjectPath.clear();

  std::optional<std::string> chosen = s.host.OpenFileName(Owner::Frame, FileKind::Rom, RomFileFilters(), "");
  if (!chosen) return 0;
  paths.RomPath = *chosen;
  paths.RomFileName = RomFileNameOf(*chosen);

  std::FILE* file = OpenForReading(paths.RomPath);
  if (!file) {
    s.host.Message(Owner::Frame, "Can't open file.", "Error");
    return -1;
  }
  if (LoadRom(s.app.rom, s.host, Owner::Frame, file, true) != 0) return -1;
  if (clearLabels) ClearLabelsAndNotes();
  CompleteProject(s);
  s.host.FileUsed(FileKind::Rom, paths.RomPath);
  return 0;
}

int OpenProject(Session& s) {
  if (CloseCurrentProject(s) != 0) return -1;
  ProjectPaths& paths = s.app.project.Paths;
  paths.RomPath.clear();
  paths.ProjectPath.clear();

  std::optional<std::string> chosen = s.host.OpenFileName(Owner::Frame, FileKind::Project, ProjectFileFilters(), "");
  if (!chosen) return 0;
  paths.ProjectPath = *chosen;

  std::FILE* file = OpenForReading(paths.ProjectPath);
  if (!file) {
    s.host.Message(Owner::Frame, "Can't open file.", "Error");
    return -1;
  }
  std::string romPath;
  const bool valid = ReadProjectFile(file, &romPath, s.labels);
  std::fclose(file);
  if (!valid) {
    paths.ProjectPath.clear();
    s.host.Message(Owner::Frame, "Invalid Project File.", "Error");
    return -1;
  }
  paths.RomPath = romPath;

  file = OpenForReading(paths.RomPath);
  if (!file) {
    s.host.Message(Owner::Frame, paths.RomPath, "Can't load file.");
    return NewProject(s, false);
  }
  paths.RomFileName = RomFileNameOf(paths.RomPath);
  if (LoadRom(s.app.rom, s.host, Owner::Frame, file, false) != 0) return -1;
  CompleteProject(s);
  s.host.FileUsed(FileKind::Project, paths.ProjectPath);
  return 0;
}

int SaveProject(Session& s) {
  if (!s.app.project.ProjectOpen) return -1;
  const Rom& rom = s.app.rom;
  EditHistory& history = s.app.rom.History;
  const ProjectPaths& paths = s.app.project.Paths;

  // The ROM file is written only when its bytes changed, so that label work on a ROM that
  // cannot be written (read-only media) can still be saved.
  if (ImageChanged(history)) {
    const WriteResult romSaved = WriteFileSafely(paths.RomPath, [&](std::FILE* file) {
      return WriteAll(file, rom.CopierHeader.data(), rom.CopierHeader.size()) &&
             WriteAll(file, rom.RomImage.data(), rom.RomImage.size());
    });
    if (!romSaved) {
      s.host.Message(Owner::Frame, WithReason("Can't open rom for writing.", romSaved.reason), "Error");
      return -1;
    }
    MarkImageSaved(history);
  }
  if (paths.ProjectPath.empty()) return 0;

  const WriteResult projectSaved = WriteFileSafely(paths.ProjectPath, [&](std::FILE* file) {
    return WriteProjectFile(file, paths.RomPath, s.labels);
  });
  if (!projectSaved) {
    s.host.Message(Owner::Frame, WithReason("Can't open project for writing.", projectSaved.reason), "Error");
    return -1;
  }
  MarkLabelsSaved(history);
  return 0;
}

int ConfirmSaveProject(Session& s) {
  if (s.host.Message(Owner::Frame, s.app.project.Paths.RomPath, "Save to file...",
                     Buttons::YesNoCancel) != Answer::Yes)
    return 0;
  return SaveProject(s);
}

int SaveProjectAs(Session& s) {
  AskNameAndSave(s);
  return 0;
}

void FreeProject(AppState& app) {
  if (!app.project.ProjectOpen) return;
  app.project.ProjectOpen = 0;
  app.rom.RomImage = {};
  app.rom.CopierHeader = {};
  // Nothing of the project is left to save.
  ClearHistory(app.rom.History);
  MarkImageSaved(app.rom.History);
  MarkLabelsSaved(app.rom.History);
}

void CloseProject(Session& s) {
  if (!s.app.project.ProjectOpen) return;
  s.shell.SetProjectCommandsEnabled(false);
  s.app.project.Paths.ProjectPath.clear();
  s.app.project.Paths.RomPath.clear();
  s.plugin.Unload();
  UnMapAddressConversionDllFunction();
  FreeProject(s.app);
  s.shell.CloseViews();
  s.shell.DestroyProjectWindow();
}

}  // namespace corvedit
