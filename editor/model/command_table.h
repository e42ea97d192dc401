// The frame's commands in one table, and the layout of the menu and the toolbar by number.
#pragma once

#include <span>
#include <string>

#include "model/commands.h"

namespace corvedit {

struct CommandInfo {
  Command command;
  const char* text;      // menu text with & mnemonics and "\t" before a shown key; "" if no item
  const char* shortcut;  // key sequence of the accelerator, "" if none
  int image;             // index in the toolbar strip, -1 if no button
  const char* tooltip;   // tooltip of the toolbar button, "" if none
  bool enabled;          // enabled at start-up
  bool checkable;        // a check button (110 and 123)
  bool codeView;         // handled by the Code view: the frame forwards it there, and the
                         // view enables it while it exists
};

// Every command the frame knows, including the accelerator-only ones (107-109, 125-127,
// 139-140).
std::span<const CommandInfo> CommandTable();
const CommandInfo* FindCommand(Command command);
// The commands of the table's codeView column: 110 and 117 to 124.
bool HandledByCodeView(Command command);

// A layout entry: a command number, or 0 for a separator.
inline constexpr int kSeparator = 0;

struct MenuPopup {
  const char* title;
  std::span<const int> items;
};

std::span<const MenuPopup> MenuLayout();
std::span<const int> ToolbarLayout();  // the 29 toolbar entries in order

inline constexpr int kToolbarImages = 21;

// The commands a project window enables while it exists: Save Project, Save Project As,
// Close, Rom Info, Code, Data, Find, Find Again, Goto, the three label commands, Dump and
// Analyze Widths.
std::span<const Command> ProjectCommands();

// What a double-click or Enter on the project tree asks for, by the item's text: "Code" the
// Code view, "Data" the Data view, anything else (the ROM name, or no item) ROM Info.
Command ProjectTreeCommand(const std::string& itemText);

}  // namespace corvedit
