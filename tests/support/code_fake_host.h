// A Host with scripted answers that records what it was asked, for the Code view's tests.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/host.h"

namespace corvedit {

class CodeFakeHost : public Host {
 public:
  struct Shown {
    Owner owner;
    std::string text;
    std::string caption;
  };
  struct Asked {
    Owner owner;
    std::string title;
    int maxDigits;
  };

  // Answers for AskHexValue, used in order; nullopt stands for Cancel. When none is left
  // the prompt is cancelled.
  std::deque<std::optional<uint32_t>> hexAnswers;

  std::vector<Shown> messages;
  std::vector<Asked> asked;
  int beeps = 0;

  Answer Message(Owner owner, const std::string& text, const std::string& caption, Buttons,
                 Icon) override {
    messages.push_back({owner, text, caption});
    return Answer::Ok;
  }
  std::optional<std::string> OpenFileName(Owner, const std::vector<FileFilter>&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(Owner, const std::vector<FileFilter>&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::optional<uint32_t> AskHexValue(Owner owner, const std::string& title, int maxDigits) override {
    asked.push_back({owner, title, maxDigits});
    if (hexAnswers.empty()) return std::nullopt;
    std::optional<uint32_t> answer = hexAnswers.front();
    hexAnswers.pop_front();
    return answer;
  }
  void Beep() override { ++beeps; }
};

}  // namespace corvedit
