#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "corvo.h"
#include "fake_host.h"
#include "fake_shell.h"
#include "model/edit_history.h"
#include "model/rom.h"
#include "project/project.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;
using testing::FakeShell;
using testing::ReadFile;
using testing::ShownMessage;
using testing::WriteFile;

// The label block is the engine's business; these stand-ins write a recognisable block and
// let a test make either direction fail.
const uint8_t kBlock[] = {'L', 'B', 'L', 0x01, 0x02, 0x00, 0xFF};
// When set, FakeSaveLabel fails at once without writing a byte. SetUp clears it before each test.
bool saveFails = false;
// When set, FakeLoadLabel fails before touching the labels. This lets a test prove that a refused
// block leaves existing labels alone.
bool loadFails = false;
// Counts successful label-block loads. A test uses it to tell whether reading went as far as the
// block.
int loads = 0;

// Returns 0 only when all of kBlock is written; a short write counts as failure, as does
// saveFails.
int FakeSaveLabel(std::FILE* file) {
  if (saveFails) return -1;
  return std::fwrite(kBlock, 1, sizeof kBlock, file) == sizeof kBlock ? 0 : -1;
}

// Every check runs before ClearLabelsAndNotes, so any refusal returns -1 with the labels as they
// were. Refusals are: loadFails, fewer than sizeof kBlock bytes left, or different bytes.
int FakeLoadLabel(std::FILE* file) {
  uint8_t block[sizeof kBlock];
  if (loadFails || std::fread(block, 1, sizeof block, file) != sizeof block ||
      std::memcmp(block, kBlock, sizeof block) != 0)
    return -1;
  // Success replaces all labels with the single DP label "fromproject" = 0x12. Tests look for that
  // label to show the project's block was applied.
  ++loads;
  ClearLabelsAndNotes();
  AddDPLabel("fromproject", 0x12);
  return 0;
}

// Fixture giving each test a fresh folder with a valid LoROM file named game.smc and a closed
// project. It also provides cleared labels and no address-mapping plug-in.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saveFails = loadFails = false;
    loads = 0;
    ClearLabelsAndNotes();
    // Drops any mapping plug-in function a previous test loaded, so address conversion starts at
    // its built-in behaviour.
    UnMapAddressConversionDllFunction();
    // The process id and test name keep folders apart across tests and parallel runs. The
    // remove_all below clears a leftover from a crashed run.
    dir = fs::temp_directory_path() /
          ("corvedit_project_" + std::to_string(getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    romPath = (dir / "game.smc").string();
    romFile = testing::LoRomFile();
    WriteFile(romPath, romFile);
  }
  // Closing first unloads any plug-in and empties the image before the folder holding its files is
  // removed.
  void TearDown() override {
    CloseProject(session);
    ClearLabelsAndNotes();
    fs::remove_all(dir);
  }

  // An edit of the image as the editor makes it: through WriteImage, into the history.
  void Poke(uint32_t offset, uint8_t value) { WriteImage(app.rom, offset, &value, 1); }
  // XOR with 0xFF always yields a different byte (0x00 becomes 0xFF, 0x5A becomes 0xA5), so the
  // edit is a real change of the image.
  void Flip(uint32_t offset) { Poke(offset, static_cast<uint8_t>(app.rom.RomImage[offset] ^ 0xFF)); }
  // A label added as the label dialogs add one: into the history.
  static void AddLabel(EditHistory& history, const char* name) {
    // Any name is added at the same value, 0x42; tests only care that the history records a label
    // change.
    ChangeLabels(history, [name] { AddDPLabel(name, 0x42); });
  }

  // Opens the test ROM as a new project and forgets what that showed.
  void OpenNew() {
    // The queued name answers the ROM dialog that NewProject opens.
    host.fileNames = {romPath};
    ASSERT_EQ(NewProject(session), 0);
    ASSERT_EQ(app.project.ProjectOpen, 1);
    host.messages.clear();
    host.fileDialogs.clear();
    // Opening a ROM records it as the last used ROM file. The check is cleared afterwards so later
    // expectations on usedFiles see only their own calls.
    EXPECT_EQ(host.usedFiles, (std::vector<testing::UsedFile>{{FileKind::Rom, romPath}}));
    host.usedFiles.clear();
    shell.calls.clear();
  }

  // Sorted names give a stable list to compare. It shows exactly which files a command left in the
  // folder, temporary files included.
  std::vector<std::string> DirEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<uint8_t> ExpectedProjectFile(const std::string& path) {
    // Only the first 35 bytes of ProjectMagic are the signature that tests compare and corrupt.
    std::vector<uint8_t> bytes(ProjectMagic, ProjectMagic + 35);
    // The path field is fixed at 260 bytes; any unused tail stays zero, which ends the path on
    // read.
    std::vector<uint8_t> field(260, 0);
    std::memcpy(field.data(), path.data(), path.size());
    bytes.insert(bytes.end(), field.begin(), field.end());
    bytes.insert(bytes.end(), std::begin(kBlock), std::end(kBlock));
    return bytes;
  }

  fs::path dir;
  std::string romPath;
  std::vector<uint8_t> romFile;
  AppState app;
  FakeHost host;
  FakeShell shell;
  MappingPlugin plugin;
  Session session{app, host, shell, plugin, CORVO_TEST_PLUGIN_DIR "/none", {FakeSaveLabel, FakeLoadLabel}};
};

// Pre-existing labels, a width note and a nonzero CodeTop are set first, so the test can show that
// NewProject resets all of them.
TEST_F(ProjectTest, NewProjectLoadsTheRomAndOpensTheProjectWindow) {
  AddDPLabel("oldlabel", 1);
  AddFlagChange(5, 1, 0);
  app.code.CodeTop = 0x200;
  host.fileNames = {romPath};
  // NewProject opens its ROM dialog, loads the chosen file, then opens the project window and
  // enables commands in that order.
  EXPECT_EQ(NewProject(session), 0);

  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_FALSE(host.fileDialogs[0].save);
  ASSERT_EQ(host.fileDialogs[0].filters.size(), 2u);
  EXPECT_EQ(host.fileDialogs[0].filters[0].name, "SNES Rom (*.smc;*.sfc;*.fig;*.swc)");
  EXPECT_EQ(host.fileDialogs[0].filters[0].pattern, "*.smc;*.sfc;*.fig;*.swc");
  EXPECT_EQ(host.fileDialogs[0].filters[1].name, "All Files (*.*)");
  EXPECT_EQ(host.fileDialogs[0].filters[1].pattern, "*.*");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(app.project.Paths.RomFileName, "game.smc");
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_EQ(app.rom.RomImage, romFile);
  EXPECT_EQ(app.code.CodeTop, 0);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"open window", "enable commands"}));
  // A project chosen by the user starts with no labels and no width notes.
  EXPECT_EQ(GetLabelValue("oldlabel"), -1);
  EXPECT_EQ(get_FlagCount(), 0);
}

// A nullopt file name is how the fake host cancels a dialog. Cancelling is not an error, so
// NewProject returns 0 and leaves everything closed.
TEST_F(ProjectTest, NewProjectDialogCancelledDoesNothing) {
  host.fileNames = {std::nullopt};
  EXPECT_EQ(NewProject(session), 0);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(ProjectTest, NewProjectWithAFileThatCannotBeOpened) {
  host.fileNames = {(dir / "missing.smc").string()};
  EXPECT_EQ(NewProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open file.", "Error", Buttons::Ok}}));
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
}

// A 0x8000-byte file of zeros has no valid header checksum. NewProject asks, and No abandons the
// open with -1.
TEST_F(ProjectTest, NewProjectBadChecksumAnsweredNo) {
  WriteFile(romPath, std::vector<uint8_t>(0x8000, 0));
  host.fileNames = {romPath};
  host.answers = {Answer::No};
  EXPECT_EQ(NewProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Bad Checksum. Continue anyways?", "Warning!",
                                                       Buttons::YesNo, Icon::Exclamation}}));
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
}

// With unsaved changes, Cancel at the close question aborts before any file dialog. The open
// project, its paths and its edited image stay exactly as they were.
TEST_F(ProjectTest, CancelAtTheQuestionLeavesTheProjectUntouched) {
  OpenNew();
  Flip(0);
  const std::vector<uint8_t> edited = app.rom.RomImage;
  app.project.Paths.ProjectPath = (dir / "p.cvj").string();
  host.answers = {Answer::Cancel};
  EXPECT_EQ(NewProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Saves changes before closing?", "Warning!",
                                                       Buttons::YesNoCancel}}));
  EXPECT_TRUE(host.fileDialogs.empty());
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(app.project.Paths.ProjectPath, (dir / "p.cvj").string());
  EXPECT_EQ(app.rom.RomImage, edited);

  // OpenProject asks the same question first and honours Cancel the same way.
  host.answers = {Answer::Cancel};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_TRUE(host.fileDialogs.empty());
}

// No closes without writing. The following ROM dialog is then cancelled, so NewProject ends with 0
// and no project open.
TEST_F(ProjectTest, NoAtTheQuestionClosesWithoutSaving) {
  OpenNew();
  Flip(0);
  host.answers = {Answer::No};
  host.fileNames = {std::nullopt};
  EXPECT_EQ(NewProject(session), 0);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"gray commands", "close views", "destroy window"}));
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_EQ(ReadFile(romPath), romFile);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc"}));
}

// Yes writes the edited image to the ROM before closing, and the cancelled project dialog that
// follows leaves nothing open.
TEST_F(ProjectTest, YesAtTheQuestionSavesThenCloses) {
  OpenNew();
  Flip(0);
  auto edited = app.rom.RomImage;
  host.answers = {Answer::Yes};
  host.fileNames = {std::nullopt};
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_EQ(ReadFile(romPath), edited);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_EQ(shell.calls.back(), "destroy window");
}

// Each byte's value depends on its position (i*3+1 mod 256), so a write at the wrong offset or a
// dropped copier header would show in the comparison.
TEST_F(ProjectTest, SaveAfterNewProjectRewritesTheRomWithItsCopierHeaderOnly) {
  std::vector<uint8_t> file(0x10200);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 3 + 1);
  testing::PutHeader(file, 0x81C0);
  WriteFile(romPath, file);
  OpenNew();
  ASSERT_EQ(app.rom.CopierHeader.size(), 512u);
  // The image excludes the 512-byte copier header, so image offset 0x100 lands at file offset
  // 0x100 + 0x200 = 0x300, as the next lines expect.
  Poke(0x100, 0xEA);
  EXPECT_EQ(SaveProject(session), 0);
  file[0x300] = 0xEA;
  EXPECT_EQ(ReadFile(romPath), file);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc"}));
  EXPECT_TRUE(host.messages.empty());
}

// Save As asks for a project name, writes the project file with the current ROM path, and also
// writes the ROM image.
TEST_F(ProjectTest, SaveProjectAsWritesBothFilesByteForByte) {
  OpenNew();
  Poke(1, 0x5A);
  std::string projectPath = (dir / "mine.cvj").string();
  host.fileNames = {projectPath};
  EXPECT_EQ(SaveProjectAs(session), 0);
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_TRUE(host.fileDialogs[0].save);
  EXPECT_EQ(host.fileDialogs[0].proposed, "");
  EXPECT_EQ(host.fileDialogs[0].filters[0].name, "Corvo Project File  (*.cvj)");
  EXPECT_EQ(host.fileDialogs[0].filters[0].pattern, "*.cvj");
  EXPECT_EQ(host.fileDialogs[0].filters[1].name, "All Files (*.*)");
  EXPECT_EQ(app.project.Paths.ProjectPath, projectPath);
  EXPECT_EQ(ReadFile(projectPath), ExpectedProjectFile(romPath));
  EXPECT_EQ(ReadFile(romPath), app.rom.RomImage);

  // Every later Save Project writes both again; the current path is proposed next time.
  Poke(2, 0x6B);
  // Deleting the project file first proves that a plain Save recreates it rather than relying on
  // an existing copy.
  fs::remove(projectPath);
  EXPECT_EQ(SaveProject(session), 0);
  EXPECT_EQ(ReadFile(romPath), app.rom.RomImage);
  EXPECT_EQ(ReadFile(projectPath), ExpectedProjectFile(romPath));
  host.fileNames = {std::nullopt};
  // The cancelled dialog is opened only to see which name it proposes: the current project path
  // after a first save.
  SaveProjectAs(session);
  EXPECT_EQ(host.fileDialogs.back().proposed, projectPath);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc", "mine.cvj"}));
}

// The Open dialog's filter shows only ".cvj" files: a name typed without an extension gets
// it, one with an extension of its own keeps it.
TEST_F(ProjectTest, NameWithoutExtensionGetsCvj) {
  // Two queued names are consumed in order, one by each SaveProjectAs call.
  OpenNew();
  host.fileNames = {(dir / "noext").string(), (dir / "mine.project").string()};
  SaveProjectAs(session);
  EXPECT_EQ(app.project.Paths.ProjectPath, (dir / "noext.cvj").string());
  SaveProjectAs(session);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc", "mine.project", "noext.cvj"}));
  EXPECT_EQ(host.fileDialogs.at(0).kind, FileKind::Project);
  // Each project saved is where the next project dialog starts; the ROM opened, the next ROM dialog.
  EXPECT_EQ(host.usedFiles, (std::vector<testing::UsedFile>{{FileKind::Project, (dir / "noext.cvj").string()},
                                                            {FileKind::Project, (dir / "mine.project").string()}}));
}

// "/" plus 259 characters makes 260, which would fill the field with no room for a terminating
// zero. Save As shows an error before any dialog, keeps no project path and still returns 0.
TEST_F(ProjectTest, RomPathTooLongForTheFieldIsRefused) {
  OpenNew();
  app.project.Paths.RomPath = "/" + std::string(259, 'a');
  EXPECT_EQ(SaveProjectAs(session), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Error");
  EXPECT_TRUE(host.fileDialogs.empty());
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc"}));
}

// Saves a project, closes it, then reopens it through the project dialog. The test checks that the
// label block is loaded once and the ROM is reloaded from the stored path.
TEST_F(ProjectTest, OpenProjectRoundTrip) {
  OpenNew();
  std::string projectPath = (dir / "mine.cvj").string();
  host.fileNames = {projectPath};
  SaveProjectAs(session);
  CloseProject(session);
  shell.calls.clear();

  host.fileNames = {projectPath};
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.fileDialogs.back().filters[0].name, "Corvo Project File  (*.cvj)");
  EXPECT_FALSE(host.fileDialogs.back().save);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GetLabelValue("fromproject"), 0x12);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.ProjectPath, projectPath);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(app.project.Paths.RomFileName, "game.smc");
  EXPECT_EQ(app.rom.RomImage, romFile);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"open window", "enable commands"}));
}

// Parameter is an index into the 35-byte signature whose lowest bit is flipped.
class InvalidMagicTest : public ProjectTest, public ::testing::WithParamInterface<int> {};

TEST_P(InvalidMagicTest, AnyDifferentSignatureByteIsRefused) {
  auto bytes = ExpectedProjectFile(romPath);
  // Flipping one bit guarantees the byte differs from the signature whatever its value.
  bytes[GetParam()] ^= 0x01;
  std::string projectPath = (dir / "bad.cvj").string();
  WriteFile(projectPath, bytes);
  AddDPLabel("kept", 3);
  host.fileNames = {projectPath};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Invalid Project File.", "Error", Buttons::Ok}}));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(GetLabelValue("kept"), 3);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
}

// Covers the first byte, one in the middle, and the last two of the 35 signature bytes.
INSTANTIATE_TEST_SUITE_P(Bytes, InvalidMagicTest, ::testing::Values(0, 5, 33, 34));

class TruncatedProjectFileTest : public ProjectTest, public ::testing::WithParamInterface<size_t> {};

// A file cut anywhere before the full 295-byte header (35 signature plus 260 path) ends in the
// same refusal, with no label block read and no labels touched.
TEST_P(TruncatedProjectFileTest, IsRefusedWithTheLabelsUnchanged) {
  auto bytes = ExpectedProjectFile(romPath);
  bytes.resize(GetParam());
  WriteFile(dir / "short.cvj", bytes);
  AddDPLabel("kept", 3);
  host.fileNames = {(dir / "short.cvj").string()};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Invalid Project File.", "Error", Buttons::Ok}}));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(GetLabelValue("kept"), 3);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
}

// Empty, inside the signature, inside the path field, and just before the label block.
INSTANTIATE_TEST_SUITE_P(Lengths, TruncatedProjectFileTest, ::testing::Values(0, 20, 34, 35, 200, 294));

// The file holds no real ROM here. The 260-byte name is read whole, the label block right after it
// is still loaded, and then the missing ROM is reported with the path as the message text.
TEST_F(ProjectTest, RomPathFieldWithoutTerminatingZeroIsReadAsItsWhole260Bytes) {
  // The field is full: no zero ends it, and the label block follows at once.
  std::string longPath = (dir / std::string(260, 'r')).string().substr(0, 260);
  auto bytes = ExpectedProjectFile("");
  std::copy(longPath.begin(), longPath.end(), bytes.begin() + 35);
  WriteFile(dir / "full.cvj", bytes);
  host.fileNames = {(dir / "full.cvj").string(), std::nullopt};
  // The second queued nullopt cancels the ROM dialog that follows the load failure. OpenProject
  // still returns 0 but leaves no project open.
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, longPath, "Can't load file.", Buttons::Ok}}));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(app.project.ProjectOpen, 0);
}

// Builds a real folder path so that folder/"game01.smc" is exactly 260 characters. It then opens a
// project whose path field is full, and saves it.
TEST_F(ProjectTest, FullRomPathFieldOpensButIsNeverCutWhenSaved) {
  // A real ROM whose path is exactly 260 characters: the field holds it without a zero.
  fs::path folder = dir;
  while (folder.string().size() + 1 + 100 + 1 + 10 < 260) folder /= std::string(100, 'd');
  // Each 100-character component is added only while one more still leaves room for the separators
  // and "game01.smc". Example: a 40-character dir grows to 141, then 242, and stops. rest is
  // 260-242-1-10-1 = 6, giving 242+1+6+1+10 = 260.
  std::string rest(260 - folder.string().size() - 1 - 10 - 1, 'e');
  folder /= rest;
  fs::create_directories(folder);
  std::string longRom = (folder / "game01.smc").string();
  ASSERT_EQ(longRom.size(), 260u);
  WriteFile(longRom, romFile);
  auto bytes = ExpectedProjectFile("");
  std::copy(longRom.begin(), longRom.end(), bytes.begin() + 35);
  std::string projectPath = (dir / "full.cvj").string();
  WriteFile(projectPath, bytes);

  host.fileNames = {projectPath};
  ASSERT_EQ(OpenProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.project.Paths.RomPath, longRom);
  EXPECT_EQ(app.project.Paths.RomFileName, "game01.smc");

  // Saving writes the ROM but refuses to cut the path into the project file.
  Flip(0);
  // The ROM is written first and succeeds, then the project write refuses the 260-byte path with
  // an I/O error. The project file keeps its old bytes.
  EXPECT_EQ(SaveProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open project for writing.\n\nInput/output error",
                                                       "Error", Buttons::Ok}}));
  EXPECT_EQ(ReadFile(longRom), app.rom.RomImage);
  EXPECT_EQ(ReadFile(projectPath), bytes);
}

// An empty ROM file fails to load after the project's label block has replaced the labels.
// "before" is gone and "fromproject" stays even though the open fails.
TEST_F(ProjectTest, RomThatFailsToLoadKeepsTheProjectsLabels) {
  // The label block was read before the ROM; a failing ROM does not undo it.
  WriteFile(romPath, {});
  WriteFile(dir / "p.cvj", ExpectedProjectFile(romPath));
  AddDPLabel("before", 3);
  host.fileNames = {(dir / "p.cvj").string()};
  EXPECT_EQ(OpenProject(session), -1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Error");
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(GetLabelValue("fromproject"), 0x12);
  EXPECT_EQ(GetLabelValue("before"), -1);
}

// The checksum question is asked only when starting a new project. Opening a project loads the
// same all-zero ROM silently.
TEST_F(ProjectTest, OpenProjectLoadsARomWithoutValidHeaderWithoutAsking) {
  WriteFile(romPath, std::vector<uint8_t>(0x8000, 0));
  WriteFile(dir / "p.cvj", ExpectedProjectFile(romPath));
  host.fileNames = {(dir / "p.cvj").string()};
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.unexpected, 0);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.rom.RomSize, 0x8000u);
}

// A block the loader refuses is reported as an invalid project file, just like a bad signature,
// and the labels stay.
TEST_F(ProjectTest, LabelBlockRefusedByTheEngine) {
  WriteFile(dir / "p.cvj", ExpectedProjectFile(romPath));
  loadFails = true;
  AddDPLabel("kept", 3);
  host.fileNames = {(dir / "p.cvj").string()};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Invalid Project File.", "Error", Buttons::Ok}}));
  EXPECT_EQ(GetLabelValue("kept"), 3);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(ProjectTest, ProjectFileThatCannotBeOpened) {
  host.fileNames = {(dir / "nothere.cvj").string()};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open file.", "Error", Buttons::Ok}}));
}

// A directory, even one named like a ROM, is refused by both NewProject and OpenProject with the
// same message.
TEST_F(ProjectTest, FoldersAreNotFilesThatCanBeOpened) {
  fs::create_directories(dir / "folder.smc");
  host.fileNames = {(dir / "folder.smc").string()};
  EXPECT_EQ(NewProject(session), -1);
  host.fileNames = {(dir / "folder.smc").string()};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open file.", "Error", Buttons::Ok},
                                                       {Owner::Frame, "Can't open file.", "Error", Buttons::Ok}}));

  // A project whose ROM path names a folder asks for the ROM as for a moved one.
  host.messages.clear();
  std::string folder = (dir / "folder.smc").string();
  // Same layout as a valid project, but the stored ROM path names the folder created above.
  WriteFile(dir / "p.cvj", ExpectedProjectFile(folder));
  host.fileNames = {(dir / "p.cvj").string(), std::nullopt};
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, folder, "Can't load file.", Buttons::Ok}}));
  EXPECT_EQ(host.fileDialogs.back().filters[0].name, "SNES Rom (*.smc;*.sfc;*.fig;*.swc)");
  EXPECT_EQ(app.project.ProjectOpen, 0);
}

// /dev/null opens but is not a regular file, so it is refused. The symlink below resolves to the
// regular ROM file and is accepted.
TEST_F(ProjectTest, DevicesAreNotFilesThatCanBeOpened) {
  host.fileNames = {"/dev/null"};
  EXPECT_EQ(NewProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open file.", "Error", Buttons::Ok}}));
  EXPECT_EQ(app.project.ProjectOpen, 0);

  // A link to a plain file is that file.
  fs::create_symlink(romPath, dir / "link.smc");
  host.fileNames = {(dir / "link.smc").string()};
  EXPECT_EQ(NewProject(session), 0);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.rom.RomImage, romFile);
}

// When the stored ROM is missing, its path is shown and a ROM dialog is offered. Picking the ROM
// opens the project with the project's labels kept, the new ROM path, and no project-file path.
TEST_F(ProjectTest, MovedRomAsksForTheRomAndKeepsTheProjectsLabels) {
  std::string movedPath = (dir / "moved" / "old.smc").string();
  WriteFile(dir / "p.cvj", ExpectedProjectFile(movedPath));
  host.fileNames = {(dir / "p.cvj").string(), romPath};
  EXPECT_EQ(OpenProject(session), 0);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, movedPath, "Can't load file.", Buttons::Ok}}));
  ASSERT_EQ(host.fileDialogs.size(), 2u);
  EXPECT_EQ(host.fileDialogs[1].filters[0].name, "SNES Rom (*.smc;*.sfc;*.fig;*.swc)");
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_EQ(GetLabelValue("fromproject"), 0x12);
}

// Plain CloseProject discards changes without a question. It empties the image and paths but keeps
// RomFileName, RomSize and the labels.
TEST_F(ProjectTest, CloseProjectAsksNothingAndWritesNothing) {
  OpenNew();
  Flip(0);
  app.project.Paths.ProjectPath = (dir / "p.cvj").string();
  AddDPLabel("stays", 9);
  CloseProject(session);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"gray commands", "close views", "destroy window"}));
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_EQ(app.project.Paths.RomPath, "");
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_EQ(app.project.Paths.RomFileName, "game.smc");
  EXPECT_TRUE(app.rom.RomImage.empty());
  EXPECT_EQ(app.rom.RomSize, romFile.size());
  EXPECT_EQ(ReadFile(romPath), romFile);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc"}));
  EXPECT_EQ(GetLabelValue("stays"), 9);
  // Closing twice does nothing more.
  CloseProject(session);
  EXPECT_EQ(shell.calls.size(), 3u);
}

// No project is open, so there is nothing to save; it fails quietly without a message.
TEST_F(ProjectTest, SaveWithoutProjectFails) {
  EXPECT_EQ(SaveProject(session), -1);
  EXPECT_TRUE(host.messages.empty());
}

// The question shows the ROM path as its text with caption "Save to file...". No and Cancel leave
// the file alone; only Yes writes the image.
TEST_F(ProjectTest, ConfirmSaveShowsTheRomPathAndNoWritesNothing) {
  OpenNew();
  Flip(0);
  host.answers = {Answer::No};
  EXPECT_EQ(ConfirmSaveProject(session), 0);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, romPath, "Save to file...", Buttons::YesNoCancel}}));
  EXPECT_EQ(ReadFile(romPath), romFile);
  host.answers = {Answer::Cancel};
  ConfirmSaveProject(session);
  EXPECT_EQ(ReadFile(romPath), romFile);
  host.answers = {Answer::Yes};
  EXPECT_EQ(ConfirmSaveProject(session), 0);
  EXPECT_EQ(ReadFile(romPath), app.rom.RomImage);
}

// Sets up a project file and an edited image, then makes the ROM write fail partway. Both files
// must keep their old contents, and no other file may be left in the folder.
TEST_F(ProjectTest, FailedRomWriteLeavesBothOldFilesIntact) {
  OpenNew();
  std::string projectPath = (dir / "p.cvj").string();
  std::vector<uint8_t> oldProject = {1, 2, 3};
  WriteFile(projectPath, oldProject);
  app.project.Paths.ProjectPath = projectPath;
  Flip(0);

  // A file-size limit makes the write of the new ROM file fail halfway.
  struct rlimit old;
  // The old limit is saved so it can be restored right after the call, before any assertion can
  // stop the test.
  getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process. Ignored, the write fails
  // with EFBIG ("File too large") instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 4096 bytes is below the ROM's size, so writing the ROM cannot finish.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  int result = SaveProject(session);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open rom for writing.\n\nFile too large",
                                                       "Error", Buttons::Ok}}));
  EXPECT_EQ(ReadFile(romPath), romFile);
  EXPECT_EQ(ReadFile(projectPath), oldProject);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc", "p.cvj"}));
}

TEST_F(ProjectTest, FailedProjectWriteLeavesTheOldProjectFileIntact) {
  OpenNew();
  std::string projectPath = (dir / "p.cvj").string();
  std::vector<uint8_t> oldProject = {9, 8, 7};
  WriteFile(projectPath, oldProject);
  app.project.Paths.ProjectPath = projectPath;
  Flip(0);
  saveFails = true;
  EXPECT_EQ(SaveProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open project for writing.\n\nInput/output error",
                                                       "Error", Buttons::Ok}}));
  EXPECT_EQ(ReadFile(projectPath), oldProject);
  EXPECT_EQ(ReadFile(romPath), app.rom.RomImage);  // the ROM was written first
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"game.smc", "p.cvj"}));
}

// A project path in a folder that does not exist fails to open. The folder is not created, the
// project path stays empty and no used file is recorded.
TEST_F(ProjectTest, ProjectPathIntoAMissingFolder) {
  OpenNew();
  host.fileNames = {(dir / "gone" / "p.cvj").string()};
  SaveProjectAs(session);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Can't open project for writing.\n\nNo such file or directory",
                                                       "Error", Buttons::Ok}}));
  EXPECT_FALSE(fs::exists(dir / "gone"));
  // The project keeps the name it had, and no folder is remembered.
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_TRUE(host.usedFiles.empty());
}

// Pointing RomPath into a folder that was then deleted makes the ROM write fail with ENOENT.
TEST_F(ProjectTest, RomInAFolderThatWentAway) {
  OpenNew();
  fs::path other = dir / "sub";
  fs::create_directories(other);
  app.project.Paths.RomPath = (other / "x.smc").string();
  fs::remove_all(other);
  Flip(0);
  EXPECT_EQ(SaveProject(session), -1);
  EXPECT_EQ(host.messages.at(0).text, "Can't open rom for writing.\n\nNo such file or directory");
}

// ---- Closing with changes, and what a save writes ----

// Nothing changed since the project was read, or every change was undone back to it: New,
// Open and Close close without a question.
TEST_F(ProjectTest, NothingChangedClosesWithoutAQuestion) {
  // A freshly opened project is unchanged, so CloseCurrentProject closes at once with no question.
  OpenNew();
  EXPECT_FALSE(ProjectChanged(app.rom.History));
  EXPECT_EQ(CloseCurrentProject(session), 0);
  EXPECT_EQ(app.project.ProjectOpen, 0);

  OpenNew();
  Flip(0);
  AddLabel(app.rom.History, "undone");
  EXPECT_TRUE(ProjectChanged(app.rom.History));
  // The two undos remove the label and then the flipped byte, returning the history to its saved
  // state.
  Undo(app.rom);
  Undo(app.rom);
  EXPECT_FALSE(ProjectChanged(app.rom.History));
  host.fileNames = {std::nullopt};
  EXPECT_EQ(NewProject(session), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(app.project.ProjectOpen, 0);
  EXPECT_EQ(host.unexpected, 0);
}

// Yes whose save fails (here the ROM's name has become a folder, which nobody can write)
// keeps the project open with its changes, and says why.
TEST_F(ProjectTest, YesWhoseSaveFailsKeepsTheProjectOpen) {
  // Replacing the ROM file with a directory makes opening it for writing fail with EISDIR, whoever
  // runs the test.
  OpenNew();
  Flip(0);
  const std::vector<uint8_t> edited = app.rom.RomImage;
  fs::remove(romPath);
  fs::create_directory(romPath);
  host.answers = {Answer::Yes};
  EXPECT_EQ(CloseCurrentProject(session), -1);
  EXPECT_EQ(host.messages,
            (std::vector<ShownMessage>{{Owner::Frame, "Saves changes before closing?", "Warning!", Buttons::YesNoCancel},
                                       {Owner::Frame, "Can't open rom for writing.\n\nIs a directory", "Error", Buttons::Ok}}));
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.rom.RomImage, edited);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(ProjectChanged(app.rom.History));
  EXPECT_TRUE(fs::is_directory(romPath));
}

// Labels and notes alone are written to the project file alone: a ROM that cannot be written
// does not stop them. The ROM is written once its bytes changed, and only then.
TEST_F(ProjectTest, SaveWritesTheRomOnlyWhenItsBytesChanged) {
  // The first Save As writes both files. Afterwards the ROM path becomes a directory so that any
  // later ROM write must fail.
  OpenNew();
  const std::string projectPath = (dir / "p.cvj").string();
  host.fileNames = {projectPath};
  SaveProjectAs(session);
  ASSERT_TRUE(fs::exists(projectPath));
  fs::remove(romPath);
  fs::create_directory(romPath);  // no one may write the ROM now, not even the superuser

  // A label-only change marks the labels as changed but not the image, so Save writes only the
  // project file and succeeds.
  AddLabel(app.rom.History, "work");
  EXPECT_TRUE(LabelsChanged(app.rom.History));
  EXPECT_FALSE(ImageChanged(app.rom.History));
  fs::remove(projectPath);
  EXPECT_EQ(SaveProject(session), 0);
  EXPECT_TRUE(fs::exists(projectPath));
  EXPECT_FALSE(ProjectChanged(app.rom.History));
  EXPECT_TRUE(host.messages.empty());

  // Now the image changed, so Save tries the ROM and fails. The image stays marked as changed for
  // a later attempt.
  Flip(0);
  EXPECT_EQ(SaveProject(session), -1);
  EXPECT_EQ(host.messages.at(0).text, "Can't open rom for writing.\n\nIs a directory");
  EXPECT_TRUE(ImageChanged(app.rom.History));

  // With the directory gone the ROM can be created again, and the save writes it and clears both
  // change flags.
  fs::remove(romPath);
  EXPECT_EQ(SaveProject(session), 0);
  EXPECT_EQ(ReadFile(romPath), app.rom.RomImage);
  EXPECT_FALSE(ProjectChanged(app.rom.History));
  // A byte typed after the save is a change of its own, though the typing went on.
  WriteImage(app.rom, 0, app.rom.RomImage.data(), 1, WriteMode::NewTyping);
  const uint8_t typed = 0x11;
  WriteImage(app.rom, 1, &typed, 1, WriteMode::MoreTyping);
  EXPECT_EQ(SaveProject(session), 0);
  const uint8_t more = 0x22;
  // Continuing the same run after the save must still mark the image as changed.
  WriteImage(app.rom, 2, &more, 1, WriteMode::MoreTyping);
  EXPECT_TRUE(ImageChanged(app.rom.History));
}

// The same on read-only media as an ordinary user meets it: the ROM file may not be written.
TEST_F(ProjectTest, LabelWorkIsSavedBesideAReadOnlyRom) {
  // The ROM file is made read-only while the folder stays writable, so the project file can be
  // created but the ROM cannot be rewritten.
  OpenNew();
  const std::string projectPath = (dir / "p.cvj").string();
  app.project.Paths.ProjectPath = projectPath;
  fs::permissions(romPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::all);
  // Saving labels alone must succeed with no message. After a byte edit the save must fail with
  // EACCES and leave the ROM file unchanged.
  const auto check = [&] {
    AddLabel(app.rom.History, "readonly");
    if (SaveProject(session) != 0 || !fs::exists(projectPath) || !host.messages.empty()) return false;
    Flip(0);
    return SaveProject(session) == -1 && host.messages.size() == 1 &&
           host.messages[0].text == "Can't open rom for writing.\n\nPermission denied" && ReadFile(romPath) == romFile;
  };
  // An ordinary user meets the permission check directly.
  if (geteuid() != 0) {
    EXPECT_TRUE(check());
    return;
  }
  // The superuser writes any file: the check runs as an ordinary user in a child process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The group is dropped before the user, because once the uid is non-zero setgid is no longer
  // permitted. The child exits 0 only if both drops and the check succeed.
  EXPECT_EXIT(std::_Exit(setgid(65534) == 0 && setuid(65534) == 0 && check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Labels of a project that has no file yet: Yes asks for the project's name; cancelling that
// dialog keeps the project open, a name saves and closes.
TEST_F(ProjectTest, YesWithLabelsAndNoProjectFileAsksForItsName) {
  // Both questions are answered Yes. The first project dialog is cancelled, so the close fails and
  // the project stays open. The second gets "named", which becomes named.cvj, and the close
  // completes.
  OpenNew();
  AddLabel(app.rom.History, "named");
  host.answers = {Answer::Yes, Answer::Yes};
  host.fileNames = {std::nullopt, (dir / "named").string()};
  EXPECT_EQ(CloseCurrentProject(session), -1);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(CloseCurrentProject(session), 0);
  EXPECT_EQ(app.project.ProjectOpen, 0);
  ASSERT_EQ(host.fileDialogs.size(), 2u);
  EXPECT_TRUE(host.fileDialogs[1].save);
  EXPECT_EQ(host.fileDialogs[1].kind, FileKind::Project);
  EXPECT_EQ(ReadFile(dir / "named.cvj"), ExpectedProjectFile(romPath));
  EXPECT_EQ(ReadFile(romPath), romFile);  // the image did not change: the ROM was not written
}

// With StartupDir at the test plug-in folder, the ROM's map mode selects a plug-in that changes
// address conversion. Closing unloads it and conversion returns to the built-in result.
TEST_F(ProjectTest, PluginLoadedWithTheProjectAndUnloadedWhenItCloses) {
  session.StartupDir = CORVO_TEST_PLUGIN_DIR;
  OpenNew();  // map mode 0x20: map20 is a valid plug-in
  EXPECT_TRUE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x123466u);
  CloseProject(session);
  EXPECT_FALSE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
}

// For map mode 0x21 the test folder holds an invalid plug-in. The warning is shown over the
// project window and the project still opens without a plug-in.
TEST_F(ProjectTest, InvalidPluginWarnsOverTheProjectWindow) {
  session.StartupDir = CORVO_TEST_PLUGIN_DIR;
  WriteFile(romPath, testing::LoRomFile({.mapMode = 0x21}));
  host.fileNames = {romPath};
  EXPECT_EQ(NewProject(session), 0);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::ProjectWindow, "Invalid mapping dll.", "Warning", Buttons::Ok}}));
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_FALSE(plugin.Loaded());
}

// Uses the engine's own label-block code. The file must begin with the same 295-byte header and
// carry a nonempty block after it.
TEST_F(ProjectTest, EnginesLabelBlockRoundTripsThroughTheProjectFile) {
  session.labels = {};  // the engine's own SaveLabel and LoadLabel
  OpenNew();
  AddABLabel("reset", 0x8000);
  AddLGLabel("table", 0x018000);
  AddFlagChange(0x10, 0, 1);
  std::string projectPath = (dir / "real.cvj").string();
  host.fileNames = {projectPath};
  SaveProjectAs(session);
  ASSERT_TRUE(host.messages.empty());
  auto bytes = ReadFile(projectPath);
  ASSERT_GT(bytes.size(), 295u);
  auto head = ExpectedProjectFile(romPath);
  head.resize(295);
  // Only the header is compared; the engine's block bytes past offset 295 are checked by reading
  // them back.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

  CloseProject(session);
  ClearLabelsAndNotes();
  host.fileNames = {projectPath};
  ASSERT_EQ(OpenProject(session), 0);
  EXPECT_EQ(GetLabelValue("reset"), 0x8000);
  EXPECT_EQ(GetLabelValue("table"), 0x018000);
  EXPECT_EQ(get_FlagCount(), 1);

  // A block cut short is refused by the engine and the labels stay as they are.
  CloseProject(session);
  // Dropping the last 3 bytes cuts the engine's block short.
  bytes.resize(bytes.size() - 3);
  WriteFile(projectPath, bytes);
  ClearLabelsAndNotes();
  AddDPLabel("kept", 3);
  host.fileNames = {projectPath};
  EXPECT_EQ(OpenProject(session), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, "Invalid Project File.", "Error", Buttons::Ok}}));
  EXPECT_EQ(GetLabelValue("kept"), 3);
  EXPECT_EQ(GetLabelValue("reset"), -1);
}

// Calls the file-level reader and writer directly on a temporary file, without any dialog or
// session.
TEST_F(ProjectTest, ReadProjectFileReadsWhatWriteProjectFileWrote) {
  const LabelBlockIo labels{FakeSaveLabel, FakeLoadLabel};
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteProjectFile(file, "/roms/game.smc", labels));
  // The write leaves the position at the end, so the file is rewound before reading.
  std::rewind(file);
  std::string read = "unchanged";
  EXPECT_TRUE(ReadProjectFile(file, &read, labels));
  EXPECT_EQ(read, "/roms/game.smc");
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GetLabelValue("fromproject"), 0x12);

  // A refused label block fails the whole read and leaves the path alone.
  std::rewind(file);
  loadFails = true;
  read = "unchanged";
  // The path is assigned only after the label block loads, so a refused block leaves the caller's
  // string as it was.
  EXPECT_FALSE(ReadProjectFile(file, &read, labels));
  EXPECT_EQ(read, "unchanged");
  std::fclose(file);
}

// One input path and the file name expected from it.
struct NameCase {
  const char* path;
  const char* name;
};

class RomFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The name is the text after the last '/' or '\\', whichever comes later. A path with no separator
// is returned whole.
TEST_P(RomFileNameTest, LastComponent) { EXPECT_EQ(RomFileNameOf(GetParam().path), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Paths, RomFileNameTest,
                         ::testing::Values(NameCase{"/home/u/roms/game.smc", "game.smc"},
                                           NameCase{"C:\\roms\\game.fig", "game.fig"},
                                           NameCase{"C:\\roms/mixed\\a.swc", "a.swc"},
                                           NameCase{"plain.smc", "plain.smc"}, NameCase{"Code", "Code"}));

}  // namespace
}  // namespace corvedit
