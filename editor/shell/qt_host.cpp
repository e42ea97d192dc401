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
    default:
      return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

namespace {

constexpr char kFolderKey[] = "FileDialogs/Folder";

QSettings UserSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "corvedit", "corvedit"); }

}  // namespace

QString QtHost::StartPath(const std::string& proposed) {
  const QString name = QString::fromLocal8Bit(proposed.c_str());
  if (!name.isEmpty() && QFileInfo(name).isAbsolute()) return name;
  QString folder = UserSettings().value(kFolderKey).toString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

void QtHost::RememberFolder(const QString& chosen) {
  QSettings settings = UserSettings();
  settings.setValue(kFolderKey, QFileInfo(chosen).absolutePath());
}

std::optional<std::string> QtHost::OpenFileName(Owner owner, const std::vector<FileFilter>& filters,
                                                const std::string& proposed) {
  QString name = QFileDialog::getOpenFileName(Window(owner), QString(), StartPath(proposed),
                                              QString::fromStdString(QtFilterString(filters)));
  if (name.isEmpty()) return std::nullopt;
  RememberFolder(name);
  return name.toLocal8Bit().toStdString();
}

std::optional<std::string> QtHost::SaveFileName(Owner owner, const std::vector<FileFilter>& filters,
                                                const std::string& proposed) {
  // QFileDialog asks before overwriting and adds no suffix of its own.
  QString name = QFileDialog::getSaveFileName(Window(owner), QString(), StartPath(proposed),
                                              QString::fromStdString(QtFilterString(filters)));
  if (name.isEmpty()) return std::nullopt;
  RememberFolder(name);
  return name.toLocal8Bit().toStdString();
}

std::optional<std::string> QtHost::FolderName(Owner owner, const std::string& proposed) {
  const QString name = QFileDialog::getExistingDirectory(Window(owner), QString(), StartPath(proposed));
  if (name.isEmpty()) return std::nullopt;
  RememberFolder(name);
  return name.toLocal8Bit().toStdString();
}

std::optional<uint32_t> QtHost::AskHexValue(Owner owner, const std::string& title, int maxDigits) {
  HexValueDialog dialog(*this, title, maxDigits, Window(owner));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

void QtHost::Beep() { QApplication::beep(); }

}  // namespace corvedit
