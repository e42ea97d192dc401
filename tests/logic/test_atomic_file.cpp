#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomic_file.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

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
    fs::permissions(dir / "rom.smc", fs::perms::owner_all, error);
    fs::remove_all(dir);
  }

  static bool WriteBytes(const fs::path& path, std::vector<uint8_t> bytes) {
    return WriteFileAtomically(path.string(), [&](std::FILE* file) {
      return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
  EXPECT_FALSE(WriteFileAtomically((dir / "rom.smc").string(), [](std::FILE* file) {
    std::fputc(9, file);
    return false;
  }));
  EXPECT_EQ(ReadFile(dir / "rom.smc"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"rom.smc"}));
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

TEST_F(AtomicFileTest, ReadOnlyFileIsRefused) {
  WriteFile(dir / "rom.smc", {1, 2, 3});
  fs::permissions(dir / "rom.smc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto refusedAndKept = [this] {
    return !WriteBytes(dir / "rom.smc", {4, 5}) &&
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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
        std::_Exit(refusedAndKept() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvedit
