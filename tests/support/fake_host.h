// A Host with scripted answers that records everything it was asked to show. Shared by the
// logic and the widget tests.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/host.h"

namespace corvedit::testing {

struct ShownMessage {
  Owner owner;
  std::string text;
  std::string caption;
  Buttons buttons;
  Icon icon = Icon::None;
  bool operator==(const ShownMessage&) const = default;
};

// How GoogleTest shows a message in a failed comparison.
inline void PrintTo(const ShownMessage& m, std::ostream* os) {
  *os << "{owner " << static_cast<int>(m.owner) << ", \"" << m.text << "\", \"" << m.caption << "\", buttons "
      << static_cast<int>(m.buttons) << ", icon " << static_cast<int>(m.icon) << "}";
}

struct HexPrompt {
  Owner owner;
  std::string title;
  int maxDigits;
};

struct FileDialogCall {
  bool save;
  std::vector<FileFilter> filters;
  std::string proposed;
  FileKind kind = FileKind::Rom;
};

struct UsedFile {
  FileKind kind;
  std::string path;
  bool operator==(const UsedFile&) const = default;
};

inline void PrintTo(const UsedFile& f, std::ostream* os) { *os << "{kind " << static_cast<int>(f.kind) << ", " << f.path << "}"; }

class FakeHost : public Host {
 public:
  // Answers in the order they will be asked; an unscripted message box answers Cancel (or Ok
  // for an OK-only box) and an unscripted file dialog is cancelled, and both count as unexpected.
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> fileNames;
  std::deque<std::optional<uint32_t>> hexValues;

  std::vector<ShownMessage> messages;
  std::vector<FileDialogCall> fileDialogs;
  std::vector<HexPrompt> prompts;
  std::vector<UsedFile> usedFiles;  // FileUsed, in order
  int unexpected = 0;
  int beeps = 0;

  Answer Message(Owner owner, const std::string& text, const std::string& caption,
                 Buttons buttons = Buttons::Ok, Icon icon = Icon::None) override {
    messages.push_back({owner, text, caption, buttons, icon});
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) {
      ++unexpected;
      return Answer::Cancel;
    }
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> OpenFileName(Owner, FileKind kind, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override {
    fileDialogs.push_back({false, filters, proposed, kind});
    return NextFileName();
  }

  std::optional<std::string> SaveFileName(Owner, FileKind kind, const std::vector<FileFilter>& filters,
                                          const std::string& proposed) override {
    fileDialogs.push_back({true, filters, proposed, kind});
    return NextFileName();
  }

  void FileUsed(FileKind kind, const std::string& path) override { usedFiles.push_back({kind, path}); }

  std::optional<uint32_t> AskHexValue(Owner owner, const std::string& title, int maxDigits) override {
    prompts.push_back({owner, title, maxDigits});
    if (hexValues.empty()) {
      ++unexpected;
      return std::nullopt;
    }
    auto value = hexValues.front();
    hexValues.pop_front();
    return value;
  }

  void Beep() override { ++beeps; }

 private:
  std::optional<std::string> NextFileName() {
    if (fileNames.empty()) {
      ++unexpected;
      return std::nullopt;
    }
    auto name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
};

}  // namespace corvedit::testing
