#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "codeview/code_geometry.h"
#include "codeview/code_nav.h"
#include "codeview/line_editor_rules.h"
#include "corvo.h"
#include "fake_host.h"
#include "listing_readback.h"
#include "project/project.h"
#include "project/rom_info.h"
#include "project/rom_loader.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

class NoWindows : public ProjectShell {
 public:
  void OpenProjectWindow() override {}
  void DestroyProjectWindow() override {}
  void SetProjectCommandsEnabled(bool) override {}
  void CloseViews() override {}
};

const std::string kDemoRom = CORVO_DEMO_DIR "/demo.smc";

// A project session on the demo files, without windows or plug-ins.
class DemoProject : public ::testing::Test {
 protected:
  void SetUp() override { ClearLabelsAndNotes(); }
  void TearDown() override {
    CloseProject(session);
    ClearLabelsAndNotes();
  }

  AppState app;
  testing::FakeHost host;
  NoWindows shell;
  MappingPlugin plugin;
  Session session{app, host, shell, plugin, CORVO_DEMO_DIR "/no-plugins"};
};

TEST(DemoRom, IsALoRomWithAValidHeaderAndChecksum) {
  auto file = testing::ReadFile(kDemoRom);
  ASSERT_EQ(file.size(), 0x40000u);
  Rom rom;
  testing::FakeHost host;
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(rom.HiRomFlag, 0);
  EXPECT_TRUE(rom.CopierHeader.empty());

  uint32_t sum = 0;
  for (uint8_t b : file) sum += b;
  EXPECT_EQ(sum & 0xFFFF, uint32_t(file[0x7FDE] | file[0x7FDF] << 8));

  auto lines = RomInfoLines(rom);
  EXPECT_EQ(lines[0].text, "Title     : CORVEDIT DEMO       ");
  EXPECT_EQ(lines[1].text, "HiRom     : No");
  EXPECT_EQ(lines[8].text, "Reset     : 8000");
  // The reset vector points at the first instruction: SEI.
  EXPECT_EQ(file[0], 0x78);
}

TEST_F(DemoProject, OpensAsANewProjectWithoutQuestions) {
  host.fileNames = {kDemoRom};
  ASSERT_EQ(NewProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.project.Paths.RomFileName, "demo.smc");
  EXPECT_EQ(app.rom.RomSize, 0x40000u);

  char line[CORVO_MAX_LINE];
  uint32_t offset = 0;
  Disassemble(app.rom.RomImage.data(), app.rom.RomSize, &offset, 1, line);
  EXPECT_STREQ(line, "008000:\t\t78\t\t\tSEI");
}

// The demo's project file names the ROM and carries the source's labels, so the listing
// reads with names from the start.
TEST_F(DemoProject, ProjectFileBringsTheSourcesLabels) {
  host.fileNames = {CORVO_DEMO_DIR "/demo.cvj"};
  ASSERT_EQ(OpenProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.project.Paths.RomFileName, "demo.smc");

  EXPECT_EQ(GetLabelValue("Reset"), 0x8000);
  EXPECT_EQ(GetLabelValue("FarInit"), 0x018000);
  EXPECT_EQ(GetLabelValue("frame"), 0x10);
  char line[CORVO_MAX_LINE];
  uint32_t offset = 0x14;
  Disassemble(app.rom.RomImage.data(), app.rom.RomSize, &offset, 1, line);
  EXPECT_STREQ(line, "008014:\t\t204780\t\t\tJSR $ClearRam");
  offset = 0x1A;
  Disassemble(app.rom.RomImage.data(), app.rom.RomSize, &offset, 1, line);
  EXPECT_STREQ(line, "00801A:\t\t22008001\t\tJSR $FarInit");
  offset = snes2addr(0x018000);
  Disassemble(app.rom.RomImage.data(), app.rom.RomSize, &offset, 1, line);
  EXPECT_STREQ(line, "FarInit:\t\t8B\t\t\tPHB");
}

// The whole image's listing with the project's labels, from the first byte to the last: code,
// tables, header, vectors and the fill after them, every line read back at its address. Only a
// last instruction cut off by the image's end ("SBC ?") is left out: it is not an instruction.
TEST_F(DemoProject, EveryListingLineReadsBack) {
  host.fileNames = {CORVO_DEMO_DIR "/demo.cvj"};
  ASSERT_EQ(OpenProject(session), 0);
  const testing::ReadBackCount count =
      testing::ExpectListingReadsBack(app.rom.RomImage.data(), app.rom.RomSize, 0, app.rom.RomSize);
  std::printf("demo ROM: %d lines read back\n", count.lines);
  EXPECT_GT(count.lines, 60000);
  EXPECT_LE(count.cutOff, 1);  // the last instruction may be cut off by the end of the image
}

// Enter on the instruction column of every line of the demo's code, with the text the editor
// was filled with: each commit takes effect and writes exactly the bytes that were there, so
// the image is unchanged after the last one. Branches, named calls and 16-bit immediates
// among them.
TEST_F(DemoProject, EnterOnEveryUnchangedCodeLineKeepsTheImage) {
  host.fileNames = {CORVO_DEMO_DIR "/demo.cvj"};
  ASSERT_EQ(OpenProject(session), 0);
  CodeView& view = app.code;
  view.StepHistory = std::make_unique<ByteStack>();
  view.CallTrace = std::make_unique<IntStack>();
  view.CallWidths = std::make_unique<ByteStack>();
  view.VisibleLines = 20;
  RefreshCodeLines(view, app.rom);
  view.SelectedLine = 0;
  view.EditColumn = kColumnInstruction;

  const std::vector<uint8_t> before = app.rom.RomImage;
  const uint32_t codeEnd = snes2addr(0x0080A9);  // the data after the first bank's code
  int branches = 0;
  int lines = 0;
  while (view.LineTable[view.SelectedLine].offset < static_cast<int32_t>(codeEnd)) {
    const std::string text = SelectedField(view);
    SCOPED_TRACE(text);
    if (text[0] == 'B' && text.find('$') == 4 && text.size() > 7) ++branches;
    ASSERT_EQ(EnterLineEditor(view, app.rom, text, nullptr), CommitResult::Written);
    ASSERT_EQ(app.rom.RomImage, before);
    ++lines;
  }
  EXPECT_GT(lines, 80);
  EXPECT_GE(branches, 8);
  EXPECT_EQ(view.EditColumn, kColumnInstruction);
}

}  // namespace
}  // namespace corvedit
