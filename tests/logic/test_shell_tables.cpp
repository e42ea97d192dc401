/*
 * Checks the tables the editor's shell is built from. Each menu and toolbar entry must name a row
 * of the command table, and toolbar rows need an image and a tooltip. The code-view flag in each
 * row must agree with HandledByCodeView, and the menus must hold their items in a fixed order. It
 * also covers hex input checking, the opcode reference page, the project tree's mapping from item
 * text to command, and the conversion of file filters to Qt's filter string.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/file_filters.h"
#include "common/hex_value.h"
#include "corvo.h"
#include "help/opcode_reference.h"
#include "model/command_table.h"

namespace corvedit {
namespace {

TEST(CommandTable, EveryLayoutEntryIsACommandOfTheTable) {
  for (const MenuPopup& popup : MenuLayout())
    for (Command item : popup.items) {
      // Separators are gaps in a popup, not commands, so they are not looked up.
      if (item != kSeparator) {
        EXPECT_NE(FindCommand(item), nullptr) << static_cast<int>(item);
      }
    }
  std::set<int> images;
  for (Command entry : ToolbarLayout()) {
    if (entry == kSeparator) continue;
    const CommandInfo* info = FindCommand(entry);
    // ASSERT rather than EXPECT, since the next lines dereference info.
    ASSERT_NE(info, nullptr) << static_cast<int>(entry);
    EXPECT_NE(info->image, ToolImage::None) << static_cast<int>(entry);
    // A first character other than NUL means the tooltip is not empty.
    EXPECT_NE(info->tooltip[0], '\0') << static_cast<int>(entry);
    images.insert(static_cast<int>(info->image));
  }
  // 21 distinct images, used once each.
  EXPECT_EQ(images.size(), static_cast<size_t>(kToolbarImages));
  // N distinct values whose largest is N - 1 fill 0 to N - 1 with no gap, provided none is
  // negative.
  EXPECT_EQ(*images.rbegin(), kToolbarImages - 1);
}

TEST(CommandTable, TheCodeViewHandlesTheEditCommandsAndTheGoCommandsFromFollowJumpOn) {
  std::set<int> handled;
  for (const CommandInfo& info : CommandTable()) {
    if (info.codeView) handled.insert(static_cast<int>(info.command));
    // Each row's flag is checked against HandledByCodeView, so the table and the function cannot
    // disagree.
    EXPECT_EQ(HandledByCodeView(info.command), info.codeView);
  }
  EXPECT_EQ(handled, (std::set<int>{110, 117, 118, 119, 120, 121, 122, 123, 124}));
}

// The menu derived from the rows' order, by number as the frame's menu resource lists it.
TEST(CommandTable, TheMenuHasItsItemsAndSeparatorsInOrder) {
  const std::vector<std::vector<int>> expected = {
      {101, 102, 103, 104, 106, 0, 105},
      {110, 123, 124, 0, 137, 138, 0, 150},
      {114, 0, 115, 116},
      {111, 112, 0, 113, 0, 117, 118, 119, 120, 0, 121, 122},
      {128, 129, 130, 0, 152, 153},
      {131, 0, 151},
      {134, 135, 0, 136},
  };
  // Every item is pushed, separators too, which is why the expected rows hold 0 between groups.
  std::vector<std::vector<int>> menu;
  for (const MenuPopup& popup : MenuLayout()) {
    menu.emplace_back();
    for (Command item : popup.items) menu.back().push_back(static_cast<int>(item));
  }
  EXPECT_EQ(menu, expected);
  std::set<int> project;
  for (Command command : ProjectCommands()) project.insert(static_cast<int>(command));
  // A set, so only membership is compared; the project commands come from several popups.
  EXPECT_EQ(project, (std::set<int>{103, 104, 106, 114, 115, 116, 111, 112, 113, 128, 129, 130, 152, 153, 131, 150, 151}));
}

TEST(HexInput, EmptyIsIgnoredOtherCharactersAreInvalid) {
  uint32_t value = 77;
  EXPECT_EQ(CheckHexInput("", &value), HexInput::Ignore);
  EXPECT_EQ(CheckHexInput("12G", &value), HexInput::Invalid);
  EXPECT_EQ(CheckHexInput("$12", &value), HexInput::Invalid);
  // Neither Ignore nor Invalid writes the output, so 77 survives all three calls.
  EXPECT_EQ(value, 77u);
  // Letters of either case are accepted: "7fFf" gives 0x7FFF.
  EXPECT_EQ(CheckHexInput("7fFf", &value), HexInput::Value);
  EXPECT_EQ(value, 0x7FFFu);
}

TEST(OpcodeReference, OneRowPerOpcodeWithListingAndAssemblerSyntax) {
  std::string html = OpcodeReferenceHtml();
  size_t rows = 0;
  // Each search starts one past the last match, so every row is counted once; 256 is one per
  // opcode byte.
  for (size_t at = html.find("<tr><td>"); at != std::string::npos; at = html.find("<tr><td>", at + 1)) ++rows;
  EXPECT_EQ(rows, 256u);
  EXPECT_NE(html.find("<td><tt>$A9</tt></td><td>LDA</td><td><tt>LDA #$nn  or  LDA #$nnnn</tt>"), std::string::npos);
  EXPECT_NE(html.find("3 bytes while A is 16 bits"), std::string::npos);
  // A branch row shows the listing form, the assembler forms (target or signed displacement) and
  // the length: 2 bytes for BNE, 3 for BRL.
  EXPECT_NE(html.find("<td><tt>$D0</tt></td><td>BNE</td><td><tt>BNE $nnnn  (target address)</tt></td>"
                      "<td><tt>BNE $nnnn  (target)  or  BNE $nn  (signed displacement)</tt></td><td>2</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td><tt>$82</tt></td><td>BRL</td><td><tt>BRL $nnnnnn  (target address)</tt></td>"
                      "<td><tt>BRL $nnnnnn  (target)  or  BRL $nnnn  (signed displacement)</tt></td><td>3</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<tt>MVN #$12,#$34</tt>"), std::string::npos);
  EXPECT_NE(html.find("<td><tt>$B7</tt></td><td>LDA</td><td><tt>LDA [$nn],y</tt>"), std::string::npos);
}

}  // namespace
}  // namespace corvedit

namespace corvedit {
namespace {

// Only the exact texts "Code" and "Data" pick a view; anything else, an empty or lowercase text
// too, gives RomInfo.
TEST(ProjectTree, ItemTextDecidesTheCommand) {
  EXPECT_EQ(ProjectTreeCommand("Code"), Command::ViewCode);
  EXPECT_EQ(ProjectTreeCommand("Data"), Command::ViewData);
  EXPECT_EQ(ProjectTreeCommand("game.smc"), Command::RomInfo);
  EXPECT_EQ(ProjectTreeCommand(""), Command::RomInfo);
  EXPECT_EQ(ProjectTreeCommand("code"), Command::RomInfo);
}

TEST(QtFilterString, PatternsWithBlanksAndStarDotStarForEveryFile) {
  // Semicolons inside the description become spaces, "*.*" becomes "*", and entries are joined by
  // ";;".
  EXPECT_EQ(QtFilterString({{"SNES Rom (*.smc;*.fig;*.swc)", "*.smc;*.fig;*.swc"}, {"All Files (*.*)", "*.*"}}),
            "SNES Rom (*.smc *.fig *.swc);;All Files (*)");
  // The doubled space before the parenthesis is reduced to one.
  EXPECT_EQ(QtFilterString({{"Corvo Project File  (*.cvj)", "*.cvj"}}), "Corvo Project File (*.cvj)");
  EXPECT_EQ(QtFilterString({{"Text", "*.txt"}}), "Text (*.txt)");
}

}  // namespace
}  // namespace corvedit
