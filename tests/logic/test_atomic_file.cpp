// The safe writer: what it replaces and what it refuses, links of both kinds, mode and owner,
// folders it may not write, long names, failures (a full file size limit standing in for a
// full disk) and what saves killed half-way leave behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "devices.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("corvedit_atomic_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(dir, fs::perms::owner_all, error);
    fs::permissions(dir / "rom.smc", fs::perms::owner_all, error);
    fs::remove_all(dir);
  }

  static WriteResult WriteBytes(const fs::path& path, std::vector<uint8_t> bytes,
                                OutputKind kind = OutputKind::File) {
    return WriteFileSafely(
        path.string(), [&](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); },
        kind);
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs `body` in a child process as the user nobody; its exit code 0 is success.
  void ExpectAsNobody(const std::function<bool()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          if (setgid(kNobody) != 0 || setuid(kNobody) != 0) std::_Exit(2);
          std::_Exit(body() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }

  fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
  WriteFile(dir / "rom.smc", {1, 2, 3});
  fs::permissions(dir / "rom.smc", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(WriteBytes(dir / "rom.smc", {4, 5}));
  EXPECT_EQ(ReadFile(dir / "rom.smc"), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(fs::status(dir / "rom.smc").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"rom.smc"}));
}

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  WriteFile(dir / "rom.smc", {1, 2, 3});
  const WriteResult result = WriteFileSafely((dir / "rom.smc").string(), [](std::FILE* file) {
    std::fputc(9, file);
    return false;
  });
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(ReadFile(dir / "rom.smc"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"rom.smc"}));
}

// A file size limit makes writes fail as a full disk does, also for the superuser: the old
// file stays whole and the reason is the system's.
TEST_F(AtomicFileTest, WriteThatRunsOutOfRoomKeepsTheOldFileAndSaysWhy) {
  WriteFile(dir / "rom.smc", std::vector<uint8_t>(100, 7));
  const auto fullDisk = [this] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    const WriteResult result = WriteBytes(dir / "rom.smc", std::vector<uint8_t>(1 << 16, 1));
    return !result && result.reason == "File too large" && ReadFile(dir / "rom.smc") == std::vector<uint8_t>(100, 7) &&
           Entries() == std::vector<std::string>{"rom.smc"};
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(fullDisk() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(AtomicFileTest, ThroughASymbolicLinkTheFileItNamesIsReplaced) {
  fs::create_directories(dir / "roms");
  WriteFile(dir / "roms" / "real.smc", {1, 2, 3});
  fs::create_symlink(dir / "roms" / "real.smc", dir / "link.smc");
  EXPECT_TRUE(WriteBytes(dir / "link.smc", {7, 8}));
  EXPECT_TRUE(fs::is_symlink(dir / "link.smc"));
  EXPECT_EQ(ReadFile(dir / "roms" / "real.smc"), (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.smc", "roms"}));
}

TEST_F(AtomicFileTest, ALinkToANameNotYetThereCreatesThatNameAndStaysALink) {
  fs::create_directories(dir / "projects");
  fs::create_symlink("projects/new.cvj", dir / "link.cvj");
  EXPECT_TRUE(WriteBytes(dir / "link.cvj", {1}));
  EXPECT_TRUE(fs::is_symlink(dir / "link.cvj"));
  EXPECT_EQ(ReadFile(dir / "projects" / "new.cvj"), (std::vector<uint8_t>{1}));
}

TEST_F(AtomicFileTest, ReadOnlyFileIsRefused) {
  WriteFile(dir / "rom.smc", {1, 2, 3});
  fs::permissions(dir / "rom.smc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto refusedAndKept = [this] {
    const WriteResult result = WriteBytes(dir / "rom.smc", {4, 5});
    return !result && result.reason == "Permission denied" &&
           ReadFile(dir / "rom.smc") == std::vector<uint8_t>{1, 2, 3} &&
           Entries() == std::vector<std::string>{"rom.smc"};
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(refusedAndKept());
    return;
  }
  // The superuser may write any file, so the check runs as an ordinary user in a child
  // process, in a folder that user may write.
  fs::permissions(dir, fs::perms::all);
  ExpectAsNobody(refusedAndKept);
}

// A folder, a device or a pipe is never replaced by a regular file; a text output writes a
// device or a pipe as a stream.
TEST_F(AtomicFileTest, WhatIsNotARegularFileIsRefusedOrWrittenAsAStream) {
  fs::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const fs::path null = testing::DeviceNode(dir, "null");
  const fs::path full = testing::DeviceNode(dir, "full");
  const std::vector<std::string> before = Entries();
  struct Case {
    fs::path path;
    const char* reason;
  };
  for (const Case& c : {Case{dir / "folder", "Is a directory"}, Case{dir / "pipe", "Not a regular file"},
                        Case{null, "Not a regular file"}, Case{full, "Not a regular file"}}) {
    const WriteResult result = WriteBytes(c.path, {1, 2});
    EXPECT_FALSE(result) << c.path;
    EXPECT_FALSE(result.started) << c.path;
    EXPECT_EQ(result.reason, c.reason) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));

  // As text: the pipe's reader gets the bytes, /dev/null takes them, /dev/full is full.
  const int reader = open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteBytes(dir / "pipe", {'h', 'i'}, OutputKind::Text));
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 2);
  EXPECT_EQ(std::string(got), "hi");
  close(reader);
  EXPECT_TRUE(WriteBytes(null, {1}, OutputKind::Text));
  const WriteResult refused = WriteBytes(full, {1}, OutputKind::Text);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "No space left on device");
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(Entries(), before);
}

// Every name of a file with several names shows the new bytes: the file is written in place.
TEST_F(AtomicFileTest, FileWithSeveralNamesIsWrittenInPlace) {
  WriteFile(dir / "rom.smc", {1, 2, 3, 4});
  fs::create_hard_link(dir / "rom.smc", dir / "other.smc");
  struct stat before;
  ASSERT_EQ(stat((dir / "rom.smc").c_str(), &before), 0);
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{9, 8}, std::vector<uint8_t>(5000, 6)}) {
    EXPECT_TRUE(WriteBytes(dir / "rom.smc", bytes));
    EXPECT_EQ(ReadFile(dir / "other.smc"), bytes);
    struct stat after;
    ASSERT_EQ(stat((dir / "rom.smc").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other.smc", "rom.smc"}));
}

// A file of another user stays theirs, with its mode.
TEST_F(AtomicFileTest, OwnerAndModeAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs the superuser";
  WriteFile(dir / "rom.smc", {1, 2, 3});
  ASSERT_EQ(chown((dir / "rom.smc").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod((dir / "rom.smc").c_str(), 0640), 0);
  EXPECT_TRUE(WriteBytes(dir / "rom.smc", {4}));
  struct stat after;
  ASSERT_EQ(stat((dir / "rom.smc").c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(dir / "rom.smc"), (std::vector<uint8_t>{4}));

  // Saved by a user who may write the file but not give a new one away: written in place.
  ASSERT_EQ(chown((dir / "rom.smc").c_str(), 0, kNobody), 0);
  ASSERT_EQ(chmod((dir / "rom.smc").c_str(), 0666), 0);
  fs::permissions(dir, fs::perms::all);
  ExpectAsNobody([this] {
    struct stat st;
    return WriteBytes(dir / "rom.smc", {5, 6}) && stat((dir / "rom.smc").c_str(), &st) == 0 && st.st_uid == 0 &&
           ReadFile(dir / "rom.smc") == std::vector<uint8_t>{5, 6} && Entries() == std::vector<std::string>{"rom.smc"};
  });
}

// In a folder that takes no new name an existing file is written in place; a new name is
// refused with the system's reason.
TEST_F(AtomicFileTest, ReadOnlyFolderWritesTheFileInPlace) {
  WriteFile(dir / "rom.smc", {1, 2, 3});
  auto check = [this] {
    const WriteResult fresh = WriteBytes(dir / "new.smc", {1});
    return WriteBytes(dir / "rom.smc", {7, 7, 7, 7}) && ReadFile(dir / "rom.smc") == std::vector<uint8_t>(4, 7) &&
           !fresh && fresh.reason == "Permission denied" && Entries() == std::vector<std::string>{"rom.smc"};
  };
  if (geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(check());
    return;
  }
  // The superuser writes any folder: an ordinary user whose file it is but not its folder.
  ASSERT_EQ(chown((dir / "rom.smc").c_str(), kNobody, kNobody), 0);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  ExpectAsNobody(check);
}

// The new name beside a file of 250 characters and more still fits the 255 bytes a name may
// hold, and never cuts a character of several bytes.
TEST_F(AtomicFileTest, LongNamesAreSaved) {
  for (const std::string& name : {std::string(250, 'r') + ".smc", std::string(84, 'a') + "\xC3\xA9" + std::string(166, 'b')}) {
    ASSERT_LE(name.size(), 255u);
    WriteFile(dir / name, {1});
    EXPECT_TRUE(WriteBytes(dir / name, {2, 3})) << name.size();
    EXPECT_EQ(ReadFile(dir / name), (std::vector<uint8_t>{2, 3}));
    // The prefix ends in a dot; a process id, a dot, a number and the suffix follow.
    EXPECT_LE(TemporaryPrefix(name).size() + 10 + 1 + 20 + kTemporarySuffix.size(), 255u);
    fs::remove(dir / name);
  }
  EXPECT_TRUE(Entries().empty());
}

// A save killed half-way leaves its new file behind; the next save removes it, and files of
// killed saves, however many, never stop saving.
TEST_F(AtomicFileTest, WhatKilledSavesLeftIsRemovedByTheNextSave) {
  const fs::path rom = dir / "rom.smc";
  WriteFile(rom, std::vector<uint8_t>(64, 1));
  for (int kill = 0; kill < 3; ++kill) {
    const pid_t child = fork();
    if (child == 0) {
      WriteFileSafely(rom.string(), [](std::FILE* file) {
        std::fputs("half", file);
        std::fflush(file);
        raise(SIGKILL);
        return true;
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  // Each killed save removed the one before it: one is left, and the file is as it was.
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(ReadFile(rom), std::vector<uint8_t>(64, 1));
  // 150 more, as an earlier writer's killed saves of processes long gone would leave them.
  for (int i = 0; i < 150; ++i)
    WriteFile(dir / (TemporaryPrefix(rom.string()) + std::to_string(INT_MAX - i) + ".0" + std::string(kTemporarySuffix)),
              {0});
  // One of a process still running is a save going on, and is left alone.
  const std::string running = TemporaryPrefix(rom.string()) + std::to_string(getppid()) + ".0" +
                              std::string(kTemporarySuffix);
  WriteFile(dir / running, {0});

  EXPECT_TRUE(WriteBytes(rom, {5}));
  EXPECT_EQ(ReadFile(rom), (std::vector<uint8_t>{5}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{running, "rom.smc"}));
}

TEST_F(AtomicFileTest, SameFileTargetByNameLinkOrHardLink) {
  WriteFile(dir / "a.cvj", {1});
  fs::create_symlink(dir / "a.cvj", dir / "soft.cvj");
  fs::create_hard_link(dir / "a.cvj", dir / "hard.cvj");
  fs::create_symlink(dir / "later.cvj", dir / "dangling.cvj");
  EXPECT_TRUE(SameFileTarget((dir / "new.txt").string(), (dir / "new.txt").string()));
  EXPECT_TRUE(SameFileTarget((dir / "new.txt").string(), (dir / "." / "new.txt").string()));
  EXPECT_TRUE(SameFileTarget((dir / "a.cvj").string(), (dir / "soft.cvj").string()));
  EXPECT_TRUE(SameFileTarget((dir / "a.cvj").string(), (dir / "hard.cvj").string()));
  EXPECT_TRUE(SameFileTarget((dir / "dangling.cvj").string(), (dir / "later.cvj").string()));
  EXPECT_FALSE(SameFileTarget((dir / "a.cvj").string(), (dir / "new.txt").string()));
  EXPECT_FALSE(SameFileTarget((dir / "later.cvj").string(), (dir / "new.txt").string()));
}

TEST(WithReasonTest, TheMessageComesFirstAndTheReasonAfterABlankLine) {
  EXPECT_EQ(WithReason("Can't open rom for writing.", "No space left on device"),
            "Can't open rom for writing.\n\nNo space left on device");
  EXPECT_EQ(WithReason("Can't open rom for writing.", ""), "Can't open rom for writing.");
}

}  // namespace
}  // namespace corvedit
