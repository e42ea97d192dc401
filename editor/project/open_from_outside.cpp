/*
 * Turns the command line into one action and opens a file named on it. ParseEditorArguments walks
 * the arguments once: help or version ends the walk at once, and "--" turns off option parsing.
 * The first refusal sticks, and the walk goes on only to catch a later help or version.
 * IsProjectFileName chooses between project and ROM by the suffix, and OpenNamedFile routes to
 * OpenProject or to a new project from the ROM.
 */
#include "project/open_from_outside.h"

#include <algorithm>
#include <cctype>

namespace corvedit {

EditorArguments ParseEditorArguments(const std::vector<std::string>& arguments) {
  EditorArguments parsed;
  bool options = true;
  for (const std::string& argument : arguments) {
    // These are matched only while options are on, so after "--" a "-h" counts as a file name.
    if (options && (argument == "-h" || argument == "--help")) return {EditorArguments::Action::Help, "", ""};
    if (options && argument == "--version") return {EditorArguments::Action::Version, "", ""};
    if (parsed.action == EditorArguments::Action::Refuse) continue;  // a later --help still wins
    if (options && argument == "--") {
      options = false;
    } else if (argument.empty()) {
      // This test runs even after "--", so an empty name is still refused.
      parsed = {EditorArguments::Action::Refuse, "", "an empty file name"};
    } else if (options && argument[0] == '-') {
      parsed = {EditorArguments::Action::Refuse, "", "unknown option '" + argument + "'"};
    } else if (!parsed.file.empty()) {
      parsed = {EditorArguments::Action::Refuse, "", "only one file can be opened"};
    } else {
      parsed.file = argument;
    }
  }
  return parsed;
}

const std::string& EditorUsage() {
  static const std::string usage =
      "Usage: corvedit [OPTIONS] [FILE]\n"
      "Disassembles and edits SNES ROM images. FILE, when given, is opened at once: a project\n"
      "file (.cvj) as File > Open Project opens one, any other file as the ROM of a new project,\n"
      "as File > New Project does.\n"
      "\n"
      "Options:\n"
      "  -h,--help                   Print this help message and exit\n"
      "  --version                   Display program version information and exit\n";
  return usage;
}

bool IsProjectFileName(const std::string& path) {
  constexpr std::string_view kSuffix = ".cvj";
  // Each path character is lowered before it is compared with the lower-case suffix, so "GAME.CVJ"
  // matches.
  if (path.size() < kSuffix.size()) return false;
  return std::equal(kSuffix.begin(), kSuffix.end(), path.end() - static_cast<std::ptrdiff_t>(kSuffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

int OpenNamedFile(Session& s, const std::string& path) {
  return IsProjectFileName(path) ? OpenProject(s, path) : NewProject(s, true, path);
}

}  // namespace corvedit
