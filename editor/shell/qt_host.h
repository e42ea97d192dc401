// The Host of the running program: Qt message boxes, file dialogs and the hex prompt.
//
// The file dialogs open in the folder of the last file chosen in any of them, kept between
// runs in the user's settings (QSettings, "corvedit"), and in the home folder the first time
// or when that folder is gone. A proposed name with a folder of its own opens there.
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
  std::optional<std::string> OpenFileName(Owner owner, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override;
  std::optional<std::string> SaveFileName(Owner owner, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override;
  std::optional<std::string> FolderName(Owner owner, const std::string& proposed) override;
  std::optional<uint32_t> AskHexValue(Owner owner, const std::string& title, int maxDigits) override;
  void Beep() override;

 private:
  QWidget* Window(Owner owner) const;
  // Where a file dialog starts for the proposed name.
  static QString StartPath(const std::string& proposed);
  // Keeps the folder of a chosen file for the next dialog, also in the next run.
  static void RememberFolder(const QString& chosen);
  std::function<QWidget*(Owner)> m_window;
};

}  // namespace corvedit
