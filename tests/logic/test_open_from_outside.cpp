// The command line of corvedit and the file named on it or dropped on the frame: a project
// file opens as Open Project opens it, any other file as the ROM of a new project.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "corvo.h"
#include "fake_host.h"
#include "fake_shell.h"
#include "model/edit_history.h"
#include "project/open_from_outside.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using Action = EditorArguments::Action;
using testing::FakeHost;
using testing::FakeShell;
using testing::ShownMessage;

// One command line: the arguments after the program name and the expected action, file and problem
// text.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  std::string problem;
};

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, Parse) {
  const ArgumentsCase& c = GetParam();
  const EditorArguments parsed = ParseEditorArguments(c.arguments);
  EXPECT_EQ(parsed.action, c.action);
  EXPECT_EQ(parsed.file, c.file);
  EXPECT_EQ(parsed.problem, c.problem);
}

// Help wins over a file or an unknown option, "--" makes everything after it a file, and a second
// file or an empty name is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    ::testing::Values(
        ArgumentsCase{"None", {}, Action::Run, "", ""},
        ArgumentsCase{"OneFile", {"game.smc"}, Action::Run, "game.smc", ""},
        ArgumentsCase{"Help", {"--help"}, Action::Help, "", ""},
        ArgumentsCase{"ShortHelp", {"-h"}, Action::Help, "", ""},
        ArgumentsCase{"Version", {"--version"}, Action::Version, "", ""},
        ArgumentsCase{"HelpAfterAFile", {"game.smc", "--help"}, Action::Help, "", ""},
        ArgumentsCase{"HelpAfterAnUnknownOption", {"-x", "--help"}, Action::Help, "", ""},
        ArgumentsCase{"UnknownOption", {"-x"}, Action::Refuse, "", "unknown option '-x'"},
        ArgumentsCase{"UnknownLongOption", {"game.smc", "--open"}, Action::Refuse, "", "unknown option '--open'"},
        ArgumentsCase{"ADashAlone", {"-"}, Action::Refuse, "", "unknown option '-'"},
        ArgumentsCase{"TwoFiles", {"a.smc", "b.smc"}, Action::Refuse, "", "only one file can be opened"},
        ArgumentsCase{"EmptyArgument", {""}, Action::Refuse, "", "an empty file name"},
        ArgumentsCase{"FileAfterDashDash", {"--", "-odd.smc"}, Action::Run, "-odd.smc", ""},
        ArgumentsCase{"HelpAfterDashDashIsAFile", {"--", "--help"}, Action::Run, "--help", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The suffix is compared without regard to case, and a bare ".cvj" counts; "cvj" without the dot
// does not.
TEST(ProjectFileNames, EndInCvjInAnyCase) {
  for (const char* name : {"a.cvj", "/x/y/GAME.CVJ", "b.Cvj", ".cvj"}) EXPECT_TRUE(IsProjectFileName(name)) << name;
  for (const char* name : {"a.smc", "cvj", "a.cvj.smc", "a_cvj", ""}) EXPECT_FALSE(IsProjectFileName(name)) << name;
}

// Only the first line is compared exactly; the options only have to appear somewhere.
TEST(EditorUsage, NamesTheOptionsAndTheFile) {
  const std::string& usage = EditorUsage();
  EXPECT_EQ(usage.substr(0, usage.find('\n')), "Usage: corvedit [OPTIONS] [FILE]");
  EXPECT_NE(usage.find("--help"), std::string::npos);
  EXPECT_NE(usage.find("--version"), std::string::npos);
}

class OpenNamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearLabelsAndNotes();
    // The process id in the name keeps concurrent runs apart; removing first clears what an
    // aborted run left behind.
    dir = fs::temp_directory_path() / ("corvedit_outside_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    romPath = (dir / "game.smc").string();
    // A LoROM image from the shared builder is the file the tests open as a ROM.
    testing::WriteFile(romPath, testing::LoRomFile());
  }
  void TearDown() override {
    // The project is closed before its directory is removed.
    CloseProject(session);
    ClearLabelsAndNotes();
    fs::remove_all(dir);
  }

  fs::path dir;
  std::string romPath;
  AppState app;
  FakeHost host;
  FakeShell shell;
  MappingPlugin plugin;
  // Members are initialised in declaration order, so the session, which takes references to the
  // members above, must come after them.
  Session session{app, host, shell, plugin, (fs::temp_directory_path() / "no_plugins_here").string(), {}};
};

TEST_F(OpenNamedFileTest, ARomStartsANewProjectAndAProjectFileOpensWithItsLabels) {
  // A ROM opens without any dialog or message and has no project path until it is saved.
  EXPECT_EQ(OpenNamedFile(session, romPath), 0);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(app.project.Paths.ProjectPath, "");
  EXPECT_TRUE(host.fileDialogs.empty());
  EXPECT_TRUE(host.messages.empty());

  // Saved as a project with a label, closed, then opened by its name (in capitals).
  ASSERT_EQ(AddLGLabel("Start", 0x8000), 0);
  // The capital suffix checks that a project file is recognised whatever its case.
  const std::string project = (dir / "game.CVJ").string();
  // The scripted file name answers the Save As dialog.
  host.fileNames = {project};
  SaveProjectAs(session);
  ASSERT_TRUE(fs::exists(project));
  CloseProject(session);
  // Labels are cleared so that finding "Start" afterwards shows it was read from the project file.
  ClearLabelsAndNotes();
  EXPECT_EQ(OpenNamedFile(session, project), 0);
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_EQ(app.project.Paths.ProjectPath, project);
  EXPECT_EQ(app.project.Paths.RomPath, romPath);
  EXPECT_EQ(GetLabelValue("Start"), 0x8000);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.unexpected, 0);
}

TEST_F(OpenNamedFileTest, TheOperationsMessagesAndQuestions) {
  // A file that cannot be read, as New Project says it.
  EXPECT_EQ(OpenNamedFile(session, (dir / "missing.smc").string()), -1);
  EXPECT_EQ(host.messages, std::vector<ShownMessage>({{Owner::Frame, "Can't open file.", "Error", Buttons::Ok}}));
  // A file named like a project that is none, as Open Project says it.
  host.messages.clear();
  const std::string notProject = (dir / "rom.cvj").string();
  // ROM bytes under a project name are refused with Open Project's message, and no project stays
  // open.
  testing::WriteFile(notProject, testing::LoRomFile());
  EXPECT_EQ(OpenNamedFile(session, notProject), -1);
  EXPECT_EQ(host.messages, std::vector<ShownMessage>({{Owner::Frame, "Invalid Project File.", "Error", Buttons::Ok}}));
  EXPECT_EQ(app.project.ProjectOpen, 0);
  // With a changed project open, the question before another one; Cancel keeps it.
  ASSERT_EQ(OpenNamedFile(session, romPath), 0);
  // The label is added through the edit history, so the open project counts as changed.
  ChangeLabels(app.rom.History, [] { AddDPLabel("changed", 0x42); });
  host.messages.clear();
  // The scripted Cancel answers the save question; the call then fails, the project stays open,
  // and no file dialog is shown.
  host.answers = {Answer::Cancel};
  EXPECT_EQ(OpenNamedFile(session, romPath), -1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Saves changes before closing?");
  EXPECT_EQ(app.project.ProjectOpen, 1);
  EXPECT_TRUE(host.fileDialogs.empty());
}

}  // namespace
}  // namespace corvedit
