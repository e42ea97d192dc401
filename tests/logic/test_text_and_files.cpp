// Windows-1252 text to and from UTF-8, and opening the user's files for reading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/cp1252.h"
#include "common/input_file.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;

struct TextCase {
  std::string cp1252;
  std::string utf8;
};

class Cp1252Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Cp1252Text, ConvertsBothWays) {
  EXPECT_EQ(Windows1252ToUtf8(GetParam().cp1252), GetParam().utf8);
  EXPECT_EQ(Utf8ToWindows1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1252Text,
    ::testing::Values(TextCase{"", ""}, TextCase{"CORVEDIT DEMO", "CORVEDIT DEMO"},
                      TextCase{"\x01\x7F", "\x01\x7F"},                 // controls stay
                      TextCase{"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},       // Latin-1: two bytes
                      TextCase{"\x80", "\xE2\x82\xAC"},                 // the euro sign: three
                      TextCase{"\x9F\xFF", "\xC5\xB8\xC3\xBF"}));

// Each of the five undefined codes turns into the same three-byte sequence, and the leading A
// passes through as is, so 6 input bytes become 1 + 5×3 = 16 output bytes.
TEST(Cp1252Text, UndefinedCodesBecomeTheReplacementCharacter) {
  EXPECT_EQ(Windows1252ToUtf8("A\x81\x8D\x8F\x90\x9D"),
            "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Both kinds of failure give std::nullopt rather than a partial string, so one bad sequence
// anywhere rejects the whole text.
TEST(Cp1252Text, RefusesWhatTheCodePageCannotHoldAndBrokenUtf8) {
  for (const char* text : {"\xE2\x88\x9E",        // infinity: no code
                           "\xC2\x81",            // U+0081: undefined in the code page
                           "\xC3",                // cut off
                           "\xC3\x28",            // bad continuation
                           "\xC0\xA9",            // over-long form of ")"
                           "\xFF", "\xF0\x9F\x98\x80"}) {
    // Streaming the input names the failing case in the test output.
    EXPECT_EQ(Utf8ToWindows1252(text), std::nullopt) << text;
  }
}

TEST(InputFile, OpensOnlyPlainFilesAndSaysWhyNot) {
  // The process id in the name keeps two runs of the suite at the same time from sharing one
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("corvo_input_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  corvedit::testing::WriteFile(dir / "rom.smc", {1, 2, 3});
  // The link points at the regular file, so opening it must succeed: OpenForReading follows links
  // instead of refusing them.
  fs::create_symlink(dir / "rom.smc", dir / "link.smc");

  for (const char* name : {"rom.smc", "link.smc"}) {
    std::string why = "untouched";
    std::FILE* file = OpenForReading((dir / name).string(), &why);
    ASSERT_NE(file, nullptr) << name;
    // Reading back the first byte written (1) shows the handle is on the file's content.
    EXPECT_EQ(std::fgetc(file), 1);
    std::fclose(file);
  }

  struct Refused {
    std::string path;
    const char* why;
  };
  // Each refusal must give this exact reason text.
  for (const Refused& r : {Refused{dir.string(), "Is a directory"}, Refused{"/dev/zero", "Not a regular file"},
                           Refused{(dir / "missing.smc").string(), "No such file or directory"}}) {
    std::string why;
    EXPECT_EQ(OpenForReading(r.path, &why), nullptr) << r.path;
    EXPECT_EQ(why, r.why);
  }
  // Without a place for the reason, the call still refuses and returns null.
  EXPECT_EQ(OpenForReading(dir.string()), nullptr);  // no reason asked for
  fs::remove_all(dir);
}

}  // namespace
}  // namespace corvedit
