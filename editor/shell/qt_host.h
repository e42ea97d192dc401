// The Host of the running program: Qt message boxes, file dialogs and the hex prompt.
//
// Each kind of file dialog (ROMs, projects, dumps) opens in the folder of the last file of its
// kind that was opened or written (FileUsed), kept between runs in the user's settings
// (QSettings, "corvedit"), and in the home folder the first time or when that folder is gone
// or may not be listed safely (common/file_filters.h). A proposed name with a folder of its
// own opens there, under the same rule.
#pragma once

#include <functional>

#include "common/host.h"

class QString;
class QWidget;

namespace corvedit {

class QtHost : public Host {
 public:
  // `window` gives the widget that stands for an owner (nullptr for none).
  void SetOwners(std::function<QWidget*(Owner)> window) { m_window = std::move(window); }

  Answer Message(Owner owner, const std::string& text, const std::string& caption,
                 Buttons buttons = Buttons::Ok, Icon icon = Icon::None) override;
  std::optional<std::string> OpenFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override;
  std::optional<std::string> SaveFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override;
  void FileUsed(FileKind kind, const std::string& path) override;
  std::optional<uint32_t> AskHexValue(Owner owner, const std::string& title, int maxDigits) override;
  void Beep() override;

 private:
  QWidget* Window(Owner owner) const;
  // Where a file dialog of `kind` starts for the proposed name.
  static QString StartPath(FileKind kind, const std::string& proposed);
  std::optional<std::string> RunFileDialog(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                           const std::string& proposed, bool save);
  std::function<QWidget*(Owner)> m_window;
};

}  // namespace corvedit
