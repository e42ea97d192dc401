/*
 * Implements the Host callbacks with Qt: message boxes, open, save and folder dialogs, a hex-value
 * prompt and the system beep. Every dialog gets its parent from Window, which resolves an Owner
 * through the callback given to SetOwners. File dialogs start at StartPath, which prefers a usable
 * proposed path, then the folder stored under the kind's settings key, then the home folder.
 * FileUsed writes that key once a file has been chosen. Open and save dialogs share RunFileDialog,
 * which also handles the extension for saves.
 */
#include "shell/qt_host.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "common/file_filters.h"
#include "dialogs/hex_value_dialog.h"

namespace corvedit {

QWidget* QtHost::Window(Owner owner) const {
  // None gives a parentless box. Dialog uses the modal dialog on top, so a prompt raised from a
  // dialog stays above it. Any other owner asks the SetOwners callback, and gives nullptr before
  // one is set.
  if (owner == Owner::None) return nullptr;
  if (owner == Owner::Dialog) return QApplication::activeModalWidget();
  return m_window ? m_window(owner) : nullptr;
}

Answer QtHost::Message(Owner owner, const std::string& text, const std::string& caption,
                       Buttons buttons, Icon icon) {
  QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                  QString::fromLocal8Bit(caption.c_str()), QString::fromLocal8Bit(text.c_str()),
                  QMessageBox::NoButton, Window(owner));
  // Message boxes block the whole program, as system-modal boxes do.
  box.setWindowModality(Qt::ApplicationModal);
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    // Any other result, such as closing the box without pressing a button, counts as Ok for an Ok
    // box and as Cancel otherwise.
    default:
      return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

namespace {

QString FolderKey(FileKind kind) {
  switch (kind) {
    case FileKind::Project:
      return "FileDialogs/ProjectFolder";
    case FileKind::Dump:
      return "FileDialogs/DumpFolder";
    case FileKind::Source:
      return "FileDialogs/SourceFolder";
    case FileKind::Labels:
      return "FileDialogs/LabelsFolder";
    // Rom, and any kind the switch does not name, falls through to the ROM folder key.
    case FileKind::Rom:
      break;
  }
  return "FileDialogs/RomFolder";
}

// INI format in the user scope; each call opens a fresh QSettings on the same store.
QSettings UserSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "corvedit", "corvedit"); }

std::string Local(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

QString QtHost::StartPath(FileKind kind, const std::string& proposed) {
  const QString name = QString::fromLocal8Bit(proposed.c_str());
  // A proposed name opens in its own folder, if the dialog may list that one.
  if (!name.isEmpty() && QFileInfo(name).isAbsolute() && !FolderToRemember(proposed).empty()) return name;
  // A folder kept by an earlier run is checked again: it may have gone, or never been safe.
  QString folder = UserSettings().value(FolderKey(kind)).toString();
  if (folder.isEmpty() || !FolderSafeToList(Local(folder))) folder = QDir::homePath();
  // For example, proposing a bare "game.smc" with the remembered folder /roms starts at
  // /roms/game.smc; an empty proposal starts at the folder itself.
  return name.isEmpty() ? folder : QDir(folder).filePath(QFileInfo(name).fileName());
}

void QtHost::FileUsed(FileKind kind, const std::string& path) {
  const std::string folder = FolderToRemember(path);
  // Paths whose folder may not be remembered leave the stored folder unchanged.
  if (folder.empty()) return;
  QSettings settings = UserSettings();
  settings.setValue(FolderKey(kind), QString::fromLocal8Bit(folder.c_str()));
}

std::optional<std::string> QtHost::RunFileDialog(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                                 const std::string& proposed, bool save) {
  QFileDialog dialog(Window(owner), QString(), StartPath(kind, proposed), QString::fromStdString(QtFilterString(filters)));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The dialog adds the kind's extension to a name typed without one before it asks about
  // overwriting, so that the question is about the file that will be written.
  if (save) dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffix(kind)).mid(1));
  // Where the type list offers several kinds of file (the symbol formats), the type chosen
  // gives the extension.
  if (save)
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      // For a filter "Symbols (*.sym)" the scan from after "*." stops at ")" and gives "sym". A
      // filter "(*.*)" gives "*", which is skipped and keeps the previous suffix.
      const qsizetype star = filter.indexOf("*.");
      if (star < 0) return;
      qsizetype end = star + 2;
      while (end < filter.size() && filter[end] != ')' && filter[end] != ' ') ++end;
      const QString suffix = filter.mid(star + 2, end - star - 2);
      if (!suffix.isEmpty() && suffix != "*") dialog.setDefaultSuffix(suffix);
    });
  // A cancel or an empty selection gives nullopt. A save name is also passed through
  // WithDefaultSuffix with the kind before it is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string name = Local(dialog.selectedFiles().first());
  return save ? WithDefaultSuffix(name, kind) : name;
}

std::optional<std::string> QtHost::OpenFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                                const std::string& proposed) {
  return RunFileDialog(owner, kind, filters, proposed, false);
}

std::optional<std::string> QtHost::SaveFileName(Owner owner, FileKind kind, const std::vector<FileFilter>& filters,
                                                const std::string& proposed) {
  return RunFileDialog(owner, kind, filters, proposed, true);
}

std::optional<std::string> QtHost::FolderName(Owner owner, FileKind kind, const std::string& proposed) {
  const QString name = QFileDialog::getExistingDirectory(Window(owner), QString(), StartPath(kind, proposed));
  // getExistingDirectory returns an empty string when cancelled, which becomes nullopt.
  if (name.isEmpty()) return std::nullopt;
  return Local(name);
}

std::optional<uint32_t> QtHost::AskHexValue(Owner owner, const std::string& title, int maxDigits) {
  HexValueDialog dialog(*this, title, maxDigits, Window(owner));
  // The value is read only from an accepted dialog; a cancel gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

void QtHost::Beep() { QApplication::beep(); }

}  // namespace corvedit
