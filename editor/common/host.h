// The Host seam: every operation that talks to the user (message boxes, file dialogs, small
// value prompts, the beep) does it through this interface. The application implements it
// with Qt dialogs; tests implement it with scripted answers and record what was shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvedit {

// The window that owns a message box or dialog.
enum class Owner { None, Frame, ProjectWindow, CodeView, DataView, Dialog };

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Exclamation };
enum class Answer { Ok, Yes, No, Cancel };

// One entry of a file dialog's type list, e.g. {"SNES Rom (*.smc;*.fig;*.swc)", "*.smc;*.fig;*.swc"}.
struct FileFilter {
  std::string name;
  std::string pattern;
};

// The kinds of file the file dialogs ask for; each kind starts where the last file of that
// kind was opened or written. Source: a folder the source export writes into.
enum class FileKind { Rom, Project, Dump, Source, Labels };

class Host {
 public:
  virtual ~Host() = default;

  // A modal message box; returns the button chosen.
  virtual Answer Message(Owner owner, const std::string& text, const std::string& caption,
                         Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;

  // File dialogs; nothing when cancelled. `proposed` is the name offered at first. A name
  // saved without an extension gets the kind's own (DefaultSuffix, common/file_filters.h).
  virtual std::optional<std::string> OpenFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                                  const std::string& proposed) = 0;
  virtual std::optional<std::string> SaveFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                                  const std::string& proposed) = 0;
  // A file of `kind` was opened or written as the user chose it: the next dialog of the kind
  // starts in its folder. Called only after the operation succeeded.
  virtual void FileUsed(FileKind kind, const std::string& path) = 0;
  // A folder dialog: the folder chosen, or nothing when cancelled. `proposed` is the folder
  // offered at first; without one it starts where the last folder of `kind` was used. A host
  // that cannot ask (the command line) answers as if cancelled.
  virtual std::optional<std::string> FolderName(Owner /*owner*/, FileKind /*kind*/, const std::string& /*proposed*/) {
    return std::nullopt;
  }

  // A small modal prompt for a hexadecimal value of at most `maxDigits` digits (the "Enter X
  // Value" dialog): the value, or nothing when cancelled. The prompt itself refuses text that
  // is not hexadecimal and stays open.
  virtual std::optional<uint32_t> AskHexValue(Owner owner, const std::string& title, int maxDigits) = 0;

  // The system beep.
  virtual void Beep() = 0;
};

}  // namespace corvedit
