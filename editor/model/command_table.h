// The frame's commands in one table: each row holds everything about a command (its menu
// item and where it stands, its key, its toolbar image and tooltip, its start-up state, who
// handles and who enables it), so that adding a command is one row. The menu is derived from
// the rows' order; the toolbar's order is the one list of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/commands.h"

namespace corvedit {

// The menu bar's popups, in their order on the bar.
enum class Popup : uint8_t { None, File, Edit, View, Go, Labels, Dump, Help };

// The toolbar strip's 21 images, numbered as in the strip.
enum class ToolImage : int {
  None = -1,
  NewProject,
  OpenProject,
  SaveProject,
  RomInfo,
  ViewData,
  ViewCode,
  Goto,
  Find,
  FindAgain,
  FollowJump,
  FollowSubroutine,
  ReturnFromSubroutine,
  ClearCallTrace,
  IncrementCode,
  DecrementCode,
  AddLabel,
  ModifyLabel,
  DestroyLabel,
  AFlag16,
  XFlag16,
  Help,
};
inline constexpr int kToolbarImages = 21;

struct CommandInfo {
  Command command;
  Popup popup;           // the menu it is an item of; None for accelerator-only commands
  bool separated;        // a separator stands before its item
  const char* text;      // menu text with & mnemonics and "\t" before a shown key; "" if no item
  const char* shortcut;  // key sequence of the accelerator, "" if none
  ToolImage image;       // its toolbar button's image, None if no button
  const char* tooltip;   // tooltip of the toolbar button, "" if none
  bool enabled;          // enabled at start-up
  bool checkable;        // a check button (110 and 123)
  bool codeView;         // handled by the Code view: the frame forwards it there, and the
                         // view enables it while it exists
  bool project;          // enabled while a project is open
};

// Every command the frame knows, including the accelerator-only ones (107-109, 125-127,
// 139-140), in menu order.
std::span<const CommandInfo> CommandTable();
const CommandInfo* FindCommand(Command command);
// The commands of the table's codeView column: 110 and 117 to 124.
bool HandledByCodeView(Command command);

// The Go command a function key stands for: F2 (125) Follow Jump, F3 (126) Follow Subroutine,
// F4 (127) Return from Subroutine; any other command stands for itself.
Command FunctionKeyCommand(Command key);

// A separator in a layout.
inline constexpr Command kSeparator = static_cast<Command>(0);

struct MenuPopup {
  const char* title;
  std::vector<Command> items;  // kSeparator for a separator
};

// The menu bar: the popups in order, each with the table's rows of that popup.
const std::vector<MenuPopup>& MenuLayout();
std::span<const Command> ToolbarLayout();  // the 29 toolbar entries in order

// The commands of the table's project column: those a project window enables while it exists.
std::vector<Command> ProjectCommands();

// What a double-click or Enter on the project tree asks for, by the item's text: "Code" the
// Code view, "Data" the Data view, anything else (the ROM name, or no item) ROM Info.
Command ProjectTreeCommand(const std::string& itemText);

}  // namespace corvedit
