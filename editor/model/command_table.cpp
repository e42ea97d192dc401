/*
 * Keeps the frame's command rows, the popup titles and the toolbar order as constant arrays, and
 * answers questions about them by scanning the rows. FindCommand is the lookup that
 * HandledByCodeView builds on. MenuLayout and ProjectCommands each walk the rows in order, so the
 * rows' order is both the menu's order and the project list's order. The toolbar is kept as its
 * own list of commands, with kSeparator marking its gaps. The menu layout is the only thing built
 * at run time, once, on first use.
 */
#include "model/command_table.h"

#include <iterator>

namespace corvedit {
namespace {

using C = Command;
using P = Popup;
using I = ToolImage;
// Names the sep column for reading. MenuLayout pushes a kSeparator before the item of a row that
// has it, and ignores it on rows whose popup is None, since those are skipped.
constexpr bool kSep = true;

// clang-format off
constexpr CommandInfo kCommands[] = {
    // command                popup      sep   text                               shortcut        image                     tooltip                    enabled checkable codeView project
    {C::NewProject,           P::File,   false, "&New Project...\tCtrl+N",        "Ctrl+N",       I::NewProject,            "New Project",             true,  false, false, false},
    {C::OpenProject,          P::File,   false, "&Open Project...\tCtrl+O",       "Ctrl+O",       I::OpenProject,           "Open Project",            true,  false, false, false},
    {C::SaveProject,          P::File,   false, "&Save Project\tCtrl+S",          "Ctrl+S",       I::SaveProject,           "Save Project",            false, false, false, true },
    {C::SaveProjectAs,        P::File,   false, "&Save Project As...",            "",             I::None,                  "",                        false, false, false, true },
    {C::CloseProject,         P::File,   false, "&Close",                         "",             I::None,                  "",                        false, false, false, true },
    {C::Exit,                 P::File,   kSep,  "E&xit",                          "",             I::None,                  "",                        true,  false, false, false},
    {C::AFlag16,              P::Edit,   false, "&A Flag 16-Bits",                "",             I::AFlag16,               "Set A Flag to 16-Bits",   false, true,  true,  false},
    {C::XFlag16,              P::Edit,   false, "&X Flag 16-Bits",                "",             I::XFlag16,               "Set X Flag to 16-Bits",   false, true,  true,  false},
    {C::InsertFlagStatus,     P::Edit,   false, "&Insert Flag Status",            "",             I::None,                  "",                        false, false, true,  false},
    {C::UndoChange,           P::Edit,   kSep,  "&Undo\tCtrl+Z",                  "",             I::None,                  "",                        false, false, false, false},
    {C::RedoChange,           P::Edit,   false, "&Redo\tCtrl+Y",                  "",             I::None,                  "",                        false, false, false, false},
    {C::AnalyzeWidths,        P::Edit,   kSep,  "Analyze &Widths",                "",             I::None,                  "",                        false, false, false, true },
    {C::RomInfo,              P::View,   false, "Rom &Info",                      "",             I::RomInfo,               "View Rom Info",           false, false, false, true },
    {C::ViewCode,             P::View,   kSep,  "&Code",                          "",             I::ViewCode,              "View Code",               false, false, false, true },
    {C::ViewData,             P::View,   false, "&Data",                          "",             I::ViewData,              "View Data",               false, false, false, true },
    {C::Find,                 P::Go,     false, "&Find...\tCtrl+F",               "Ctrl+F",       I::Find,                  "Find",                    false, false, false, true },
    {C::FindAgain,            P::Go,     false, "Find &Again...\tCtrl+G",         "Ctrl+G",       I::FindAgain,             "Find Again",              false, false, false, true },
    {C::Goto,                 P::Go,     kSep,  "&Goto...\tF1",                   "F1",           I::Goto,                  "Go to Address",           false, false, false, true },
    {C::FollowJump,           P::Go,     kSep,  "Follow &Jump...\tF2",            "",             I::FollowJump,            "Follow Jump",             false, false, true,  false},
    {C::FollowSubroutine,     P::Go,     false, "Follow &Subroutine...\tF3",      "",             I::FollowSubroutine,      "Follow Subroutine",       false, false, true,  false},
    {C::ReturnFromSubroutine, P::Go,     false, "&Return from Subroutine...\tF4", "",             I::ReturnFromSubroutine,  "Return From Subroutine",  false, false, true,  false},
    {C::ClearCallTrace,       P::Go,     false, "&Clear Call Trace Buffer...",    "",             I::ClearCallTrace,        "Clear Call Trace Buffer", false, false, true,  false},
    {C::IncrementCode,        P::Go,     kSep,  "&Increment Code",                "",             I::IncrementCode,         "Increment Code",          false, false, true,  false},
    {C::DecrementCode,        P::Go,     false, "&Decrement Code",                "",             I::DecrementCode,         "Decrement Code",          false, false, true,  false},
    {C::AddLabel,             P::Labels, false, "&Add Label...",                  "",             I::AddLabel,              "Add Label",               false, false, false, true },
    {C::ModifyLabel,          P::Labels, false, "&Modify Label...",               "",             I::ModifyLabel,           "Modfiy Label",            false, false, false, true },
    {C::DestroyLabel,         P::Labels, false, "&Destroy Label...",              "",             I::DestroyLabel,          "Destroy Label",           false, false, false, true },
    {C::ImportLabels,         P::Labels, kSep,  "&Import Labels...",              "",             I::None,                  "",                        false, false, false, true },
    {C::ExportLabels,         P::Labels, false, "&Export Labels...",              "",             I::None,                  "",                        false, false, false, true },
    {C::DumpCode,             P::Dump,   false, "&Code",                          "",             I::None,                  "",                        false, false, false, true },
    {C::ExportSource,         P::Dump,   kSep,  "&Source...",                     "",             I::None,                  "",                        false, false, false, true },
    {C::Help,                 P::Help,   false, "&Help...",                       "",             I::Help,                  "Help",                    true,  false, false, false},
    {C::Reference,            P::Help,   false, "65c816 &Reference...",           "",             I::None,                  "",                        true,  false, false, false},
    {C::About,                P::Help,   kSep,  "About...",                       "",             I::None,                  "",                        true,  false, false, false},
    // Accelerators without a menu item.
    {C::Undo,                 P::None,   false, "",                               "Ctrl+Z",       I::None,                  "",                        true,  false, false, false},
    {C::Cut,                  P::None,   false, "",                               "Ctrl+X",       I::None,                  "",                        true,  false, false, false},
    {C::Copy,                 P::None,   false, "",                               "Ctrl+C",       I::None,                  "",                        true,  false, false, false},
    {C::F2Down,               P::None,   false, "",                               "F2",           I::None,                  "",                        true,  false, false, false},
    {C::F3Down,               P::None,   false, "",                               "F3",           I::None,                  "",                        true,  false, false, false},
    {C::F4Down,               P::None,   false, "",                               "F4",           I::None,                  "",                        true,  false, false, false},
    {C::Redo,                 P::None,   false, "",                               "Ctrl+Y",       I::None,                  "",                        true,  false, false, false},
    {C::RedoShiftZ,           P::None,   false, "",                               "Ctrl+Shift+Z", I::None,                  "",                        true,  false, false, false},
};

// Holds one title per Popup value from File to Help, in the enum's order. MenuLayout puts a row at
// index popup - 1, because None, value 0, has no title. A new Popup value needs its title here in
// the same place, or later popups' rows land under the wrong title.
constexpr const char* kPopupTitles[] = {"&File", "&Edit", "&View", "&Go", "&Labels", "D&ump", "&Help"};

// The toolbar has an order of its own, not the rows' order: here View Data comes before View Code.
// Its 21 commands match the 21 ToolImage images, and with 8 separators the list holds 29 entries,
// the count the static_assert below pins.
constexpr Command kToolbar[] = {
    C::NewProject, C::OpenProject, C::SaveProject, kSeparator,
    C::RomInfo, C::ViewData, C::ViewCode, kSeparator,
    C::Goto, kSeparator,
    C::Find, C::FindAgain, kSeparator,
    C::FollowJump, C::FollowSubroutine, C::ReturnFromSubroutine, C::ClearCallTrace, kSeparator,
    C::IncrementCode, C::DecrementCode, kSeparator,
    C::AddLabel, C::ModifyLabel, C::DestroyLabel, kSeparator,
    C::AFlag16, C::XFlag16, kSeparator,
    C::Help,
};
// clang-format on

static_assert(std::size(kToolbar) == 29);

}  // namespace

// The span views the static array, so it stays valid for the whole program. The accelerator-only
// rows come last.
std::span<const CommandInfo> CommandTable() { return kCommands; }

// Does a linear scan in which the first matching row wins. kSeparator and any number without a row
// give nullptr, so the result must be checked before use.
const CommandInfo* FindCommand(Command command) {
  for (const CommandInfo& info : kCommands)
    if (info.command == command) return &info;
  return nullptr;
}

// A command with no row counts as not the Code view's. The key rows F2Down to F4Down have codeView
// false, so this is false for F2Down itself but true for the FollowJump that FunctionKeyCommand
// turns it into.
bool HandledByCodeView(Command command) {
  const CommandInfo* info = FindCommand(command);
  return info && info->codeView;
}

// Only the three function-key accelerators are mapped. Every other value, including kSeparator and
// numbers without a row, comes back as it was.
Command FunctionKeyCommand(Command key) {
  switch (key) {
    case C::F2Down:
      return C::FollowJump;
    case C::F3Down:
      return C::FollowSubroutine;
    case C::F4Down:
      return C::ReturnFromSubroutine;
    default:
      return key;
  }
}

// The lambda below runs only on the first call, since C++ initializes a function-local static
// exactly once even with concurrent callers. Every call returns a reference to that same vector.
const std::vector<MenuPopup>& MenuLayout() {
  static const std::vector<MenuPopup> layout = [] {
    std::vector<MenuPopup> popups;
    // One empty popup is made per title, so popups[i] stands for the Popup value i + 1.
    for (const char* title : kPopupTitles) popups.push_back({title, {}});
    for (const CommandInfo& info : kCommands) {
      if (info.popup == Popup::None) continue;
      // For example, a Go row (Popup::Go is 4) goes into popups[3], under the title "&Go". Rows
      // with popup None were skipped just above, so the index is never 0 - 1 wrapped in size_t.
      std::vector<Command>& items = popups[static_cast<size_t>(info.popup) - 1].items;
      // The separator goes before its item. In the current rows each popup's first row has sep
      // false, so no popup starts with a separator.
      if (info.separated) items.push_back(kSeparator);
      items.push_back(info.command);
    }
    return popups;
  }();
  return layout;
}

// Returns the whole static toolbar list, separators included, as a span that stays valid for the
// whole program.
std::span<const Command> ToolbarLayout() { return kToolbar; }

// Collects, in table order, each row with the project column set. The vector is built anew on
// every call, so the caller owns its copy.
std::vector<Command> ProjectCommands() {
  std::vector<Command> commands;
  for (const CommandInfo& info : kCommands)
    if (info.project) commands.push_back(info.command);
  return commands;
}

// The comparison is exact and case-sensitive: only "Code" and "Data" pick a view, and any other
// text, such as "code" or the ROM's name, falls through to RomInfo.
Command ProjectTreeCommand(const std::string& itemText) {
  if (itemText == "Code") return Command::ViewCode;
  if (itemText == "Data") return Command::ViewData;
  return Command::RomInfo;
}

}  // namespace corvedit
