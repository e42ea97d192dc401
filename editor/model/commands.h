// Command numbers of the menu, toolbar, accelerators and project tree. The frame routes
// every one of them through its single dispatch.
#pragma once

namespace corvedit {

enum class Command : int {
  NewProject = 101,
  OpenProject = 102,
  SaveProject = 103,
  SaveProjectAs = 104,
  Exit = 105,
  CloseProject = 106,
  Undo = 107,   // Ctrl+Z
  Cut = 108,    // Ctrl+X
  Copy = 109,   // Ctrl+C
  AFlag16 = 110,
  Find = 111,
  FindAgain = 112,
  Goto = 113,
  RomInfo = 114,
  ViewCode = 115,
  ViewData = 116,
  FollowJump = 117,
  FollowSubroutine = 118,
  ReturnFromSubroutine = 119,
  ClearCallTrace = 120,
  IncrementCode = 121,
  DecrementCode = 122,
  XFlag16 = 123,
  InsertFlagStatus = 124,
  F2Down = 125,
  F3Down = 126,
  F4Down = 127,
  AddLabel = 128,
  ModifyLabel = 129,
  DestroyLabel = 130,
  DumpCode = 131,
  Help = 134,
  Reference = 135,
  About = 136,
  // Undo and Redo, after the numbers of the menu resource. The menu items carry no keys of
  // their own: Ctrl+Z stays on 107, and Ctrl+Y and Ctrl+Shift+Z are the accelerators 139 and
  // 140, which stay live while the items are grayed so that the keys never type into a view.
  UndoChange = 137,
  RedoChange = 138,
  Redo = 139,        // Ctrl+Y
  RedoShiftZ = 140,  // Ctrl+Shift+Z
  // Analyze Widths and the source export, numbered apart from the commands above.
  AnalyzeWidths = 150,
  ExportSource = 151,
  // The Labels menu's symbol files of other tools.
  ImportLabels = 152,
  ExportLabels = 153,
};

}  // namespace corvedit
