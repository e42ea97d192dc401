#include <gtest/gtest.h>

#include <set>

#include "corvo.h"
#include "common/file_filters.h"
#include "dialogs/hex_value.h"
#include "model/command_table.h"
#include "shell/opcode_reference.h"

namespace corvedit {
namespace {

TEST(CommandTable, EveryLayoutEntryIsACommandOfTheTable) {
  for (const MenuPopup& popup : MenuLayout())
    for (int item : popup.items) {
      if (item != kSeparator) {
        EXPECT_NE(FindCommand(static_cast<Command>(item)), nullptr) << item;
      }
    }
  std::set<int> images;
  for (int entry : ToolbarLayout()) {
    if (entry == kSeparator) continue;
    const CommandInfo* info = FindCommand(static_cast<Command>(entry));
    ASSERT_NE(info, nullptr) << entry;
    EXPECT_GE(info->image, 0) << entry;
    EXPECT_NE(info->tooltip[0], '\0') << entry;
    images.insert(info->image);
  }
  // 21 distinct images, used once each.
  EXPECT_EQ(images.size(), static_cast<size_t>(kToolbarImages));
  EXPECT_EQ(*images.rbegin(), kToolbarImages - 1);
}

TEST(CommandTable, TheCodeViewHandlesTheEditCommandsAndTheGoCommandsFromFollowJumpOn) {
  std::set<int> handled;
  for (const CommandInfo& info : CommandTable()) {
    if (info.codeView) handled.insert(static_cast<int>(info.command));
    EXPECT_EQ(HandledByCodeView(info.command), info.codeView);
  }
  EXPECT_EQ(handled, (std::set<int>{110, 117, 118, 119, 120, 121, 122, 123, 124}));
}

TEST(HexInput, EmptyIsIgnoredOtherCharactersAreInvalid) {
  uint32_t value = 77;
  EXPECT_EQ(CheckHexInput("", &value), HexInput::Ignore);
  EXPECT_EQ(CheckHexInput("12G", &value), HexInput::Invalid);
  EXPECT_EQ(CheckHexInput("$12", &value), HexInput::Invalid);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(CheckHexInput("7fFf", &value), HexInput::Value);
  EXPECT_EQ(value, 0x7FFFu);
}

TEST(OpcodeReference, OneRowPerOpcodeWithListingAndAssemblerSyntax) {
  std::string html = OpcodeReferenceHtml();
  size_t rows = 0;
  for (size_t at = html.find("<tr><td>"); at != std::string::npos; at = html.find("<tr><td>", at + 1)) ++rows;
  EXPECT_EQ(rows, 256u);
  EXPECT_NE(html.find("<td><tt>$A9</tt></td><td>LDA</td><td><tt>LDA #$nn  or  LDA #$nnnn</tt>"), std::string::npos);
  EXPECT_NE(html.find("3 bytes while A is 16 bits"), std::string::npos);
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

TEST(ProjectTree, ItemTextDecidesTheCommand) {
  EXPECT_EQ(ProjectTreeCommand("Code"), Command::ViewCode);
  EXPECT_EQ(ProjectTreeCommand("Data"), Command::ViewData);
  EXPECT_EQ(ProjectTreeCommand("game.smc"), Command::RomInfo);
  EXPECT_EQ(ProjectTreeCommand(""), Command::RomInfo);
  EXPECT_EQ(ProjectTreeCommand("code"), Command::RomInfo);
}

TEST(QtFilterString, PatternsWithBlanksAndStarDotStarForEveryFile) {
  EXPECT_EQ(QtFilterString({{"SNES Rom (*.smc;*.fig;*.swc)", "*.smc;*.fig;*.swc"}, {"All Files (*.*)", "*.*"}}),
            "SNES Rom (*.smc *.fig *.swc);;All Files (*)");
  EXPECT_EQ(QtFilterString({{"Corvo Project File  (*.cvj)", "*.cvj"}}), "Corvo Project File (*.cvj)");
  EXPECT_EQ(QtFilterString({{"Text", "*.txt"}}), "Text (*.txt)");
}

}  // namespace
}  // namespace corvedit
