#include <gtest/gtest.h>

#include "corvo.h"
#include "fake_host.h"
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

}  // namespace
}  // namespace corvedit
