// The dialogs' control ids, each named once with its number. A control's object name is its
// id in decimal, so that a test finds it by the number the dialog template gives it. Several
// templates number their controls alike; the names say which control is meant.
#pragma once

#include <QString>

namespace corvedit {

enum class Control : int {
  ScrollBar = 0,  // the Code and Data views' scroll bar
  Ok = 1,
  Cancel = 2,
  HexValue = 101,      // Enter X Value: the field
  DumpStart = 101,     // Dump: "Start (hex)"
  DumpCount = 102,     // Dump: the number of lines
  DumpFollow = 103,    // Dump: "Follow Jumps"
  FlagA8 = 101,        // Flag Status
  FlagA16 = 102,
  FlagX8 = 103,
  FlagX16 = 104,
  RomInfoGroup = 101,  // Rom Info: the box titled with the ROM's file name
  LabelDirectPage = 1006,
  LabelAbsolute = 1007,
  LabelLong = 1008,
  LabelAddress = 1009,
  Go = 1010,  // Find's and Goto's "Go", Add Label's "ADD"
  GotoPc = 1011,
  GotoSnes = 1012,
  FindText = 1013,
  FindHex = 1014,
  FindAscii = 1015,
  FindAsm = 1016,
  FindUp = 1017,
  FindDown = 1018,
  ViewData = 1019,  // Find and Goto: which view
  ViewCode = 1020,
  LabelName = 1021,
  LabelList = 1022,
  LabelModify = 1023,
  LabelValue = 1024,
  LabelDestroy = 1025,
  GotoEntry = 1026,
  LineEditor = 1100,  // the Code view's inline line editor
};

inline QString ControlName(Control id) { return QString::number(static_cast<int>(id)); }

}  // namespace corvedit
