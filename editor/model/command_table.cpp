#include "model/command_table.h"

namespace corvedit {
namespace {

using C = Command;

// clang-format off
constexpr CommandInfo kCommands[] = {
    // command                  text                               shortcut  image tooltip                    enabled checkable codeView
    {C::NewProject,           "&New Project...\tCtrl+N",           "Ctrl+N", 0,  "New Project",             true,  false, false},
    {C::OpenProject,          "&Open Project...\tCtrl+O",          "Ctrl+O", 1,  "Open Project",            true,  false, false},
    {C::SaveProject,          "&Save Project\tCtrl+S",             "Ctrl+S", 2,  "Save Project",            false, false, false},
    {C::SaveProjectAs,        "&Save Project As...",               "",       -1, "",                        false, false, false},
    {C::CloseProject,         "&Close",                            "",       -1, "",                        false, false, false},
    {C::Exit,                 "E&xit",                             "",       -1, "",                        true,  false, false},
    {C::Undo,                 "",                                  "Ctrl+Z", -1, "",                        true,  false, false},
    {C::Cut,                  "",                                  "Ctrl+X", -1, "",                        true,  false, false},
    {C::Copy,                 "",                                  "Ctrl+C", -1, "",                        true,  false, false},
    {C::AFlag16,              "&A Flag 16-Bits",                   "",       18, "Set A Flag to 16-Bits",   false, true,  true },
    {C::XFlag16,              "&X Flag 16-Bits",                   "",       19, "Set X Flag to 16-Bits",   false, true,  true },
    {C::InsertFlagStatus,     "&Insert Flag Status",               "",       -1, "",                        false, false, true },
    {C::RomInfo,              "Rom &Info",                         "",       3,  "View Rom Info",           false, false, false},
    {C::ViewCode,             "&Code",                             "",       5,  "View Code",               false, false, false},
    {C::ViewData,             "&Data",                             "",       4,  "View Data",               false, false, false},
    {C::Find,                 "&Find...\tCtrl+F",                  "Ctrl+F", 7,  "Find",                    false, false, false},
    {C::FindAgain,            "Find &Again...\tCtrl+G",            "Ctrl+G", 8,  "Find Again",              false, false, false},
    {C::Goto,                 "&Goto...\tF1",                      "F1",     6,  "Go to Address",           false, false, false},
    {C::FollowJump,           "Follow &Jump...\tF2",               "",       9,  "Follow Jump",             false, false, true },
    {C::FollowSubroutine,     "Follow &Subroutine...\tF3",         "",       10, "Follow Subroutine",       false, false, true },
    {C::ReturnFromSubroutine, "&Return from Subroutine...\tF4",    "",       11, "Return From Subroutine",  false, false, true },
    {C::ClearCallTrace,       "&Clear Call Trace Buffer...",       "",       12, "Clear Call Trace Buffer", false, false, true },
    {C::IncrementCode,        "&Increment Code",                   "",       13, "Increment Code",          false, false, true },
    {C::DecrementCode,        "&Decrement Code",                   "",       14, "Decrement Code",          false, false, true },
    {C::F2Down,               "",                                  "F2",     -1, "",                        true,  false, false},
    {C::F3Down,               "",                                  "F3",     -1, "",                        true,  false, false},
    {C::F4Down,               "",                                  "F4",     -1, "",                        true,  false, false},
    {C::AddLabel,             "&Add Label...",                     "",       15, "Add Label",               false, false, false},
    {C::ModifyLabel,          "&Modify Label...",                  "",       16, "Modfiy Label",            false, false, false},
    {C::DestroyLabel,         "&Destroy Label...",                 "",       17, "Destroy Label",           false, false, false},
    {C::DumpCode,             "&Code",                             "",       -1, "",                        false, false, false},
    {C::Help,                 "&Help...",                          "",       20, "Help",                    true,  false, false},
    {C::Reference,            "65c816 &Reference...",              "",       -1, "",                        true,  false, false},
    {C::About,                "About...",                          "",       -1, "",                        true,  false, false},
    {C::UndoChange,           "&Undo\tCtrl+Z",                     "",       -1, "",                        false, false, false},
    {C::RedoChange,           "&Redo\tCtrl+Y",                     "",       -1, "",                        false, false, false},
    {C::Redo,                 "",                                  "Ctrl+Y", -1, "",                        true,  false, false},
    {C::RedoShiftZ,           "",                                  "Ctrl+Shift+Z", -1, "",                  true,  false, false},
    {C::AnalyzeWidths,        "Analyze &Widths",                   "",       -1, "",                        false, false, false},
};

constexpr int kFile[] = {101, 102, 103, 104, 106, kSeparator, 105};
constexpr int kEdit[] = {110, 123, 124, kSeparator, 137, 138, kSeparator, 150};
constexpr int kView[] = {114, kSeparator, 115, 116};
constexpr int kGo[] = {111, 112, kSeparator, 113, kSeparator, 117, 118, 119, 120, kSeparator, 121, 122};
constexpr int kLabels[] = {128, 129, 130};
constexpr int kDump[] = {131};
constexpr int kHelp[] = {134, 135, kSeparator, 136};

constexpr MenuPopup kMenu[] = {
    {"&File", kFile}, {"&Edit", kEdit},     {"&View", kView}, {"&Go", kGo},
    {"&Labels", kLabels}, {"D&ump", kDump}, {"&Help", kHelp},
};

constexpr int kToolbar[] = {
    101, 102, 103, kSeparator, 114, 116, 115, kSeparator, 113, kSeparator, 111, 112, kSeparator,
    117, 118, 119, 120, kSeparator, 121, 122, kSeparator, 128, 129, 130, kSeparator, 110, 123,
    kSeparator, 134,
};

constexpr Command kProjectCommands[] = {
    C::SaveProject, C::SaveProjectAs, C::CloseProject, C::RomInfo, C::ViewCode, C::ViewData,
    C::Find, C::FindAgain, C::Goto, C::AddLabel, C::ModifyLabel, C::DestroyLabel, C::DumpCode,
    C::AnalyzeWidths,
};
// clang-format on

static_assert(std::size(kToolbar) == 29);

}  // namespace

std::span<const CommandInfo> CommandTable() { return kCommands; }

const CommandInfo* FindCommand(Command command) {
  for (const CommandInfo& info : kCommands)
    if (info.command == command) return &info;
  return nullptr;
}

bool HandledByCodeView(Command command) {
  const CommandInfo* info = FindCommand(command);
  return info && info->codeView;
}

std::span<const MenuPopup> MenuLayout() { return kMenu; }
std::span<const int> ToolbarLayout() { return kToolbar; }
std::span<const Command> ProjectCommands() { return kProjectCommands; }

Command ProjectTreeCommand(const std::string& itemText) {
  if (itemText == "Code") return Command::ViewCode;
  if (itemText == "Data") return Command::ViewData;
  return Command::RomInfo;
}

}  // namespace corvedit
