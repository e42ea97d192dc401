// The code dump: the exact file, straight runs and followed calls, jumps and returns, every
// opcode the control-flow table marks for the dump with its bank rule, the register widths,
// the bounds of the image, and files that cannot be created or written.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <functional>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "corvo.h"
#include "dump/dump.h"
#include "dump/dump_action.h"
#include "engine_state.h"
#include "fake_host.h"
#include "model/control_flow.h"
#include "devices.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using corvedit::testing::FakeHost;
using corvedit::testing::ShownMessage;

// LoROM without FastROM, 8-bit widths, no labels; an image of NOPs.
class DumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvedit::testing::ResetEngineState(0x20);
    MakeRom(0x20000);
    dir = fs::temp_directory_path() / ("corvo_dump_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ClearLabelsAndNotes();
    fs::remove_all(dir);
  }

  void MakeRom(uint32_t size) {
    rom.RomImage.assign(size, 0xEA);
    rom.RomSize = size;
  }
  void Put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) rom.RomImage.at(offset++) = b;
  }

  // The lines a dump hands to its sink, line ends included.
  std::vector<std::string> Lines(uint32_t start, uint32_t count, bool follow, DumpResult* result = nullptr) {
    std::vector<std::string> lines;
    const DumpResult r = DumpLines(rom, {start, count, follow}, [&lines](std::string_view text) {
      lines.emplace_back(text);
      return true;
    });
    if (result) *result = r;
    return lines;
  }

  // The SNES address column of each line: where the dump went.
  std::vector<std::string> Path(uint32_t start, uint32_t count, bool follow) {
    std::vector<std::string> path;
    for (const std::string& line : Lines(start, count, follow)) path.push_back(line.substr(0, line.find(':')));
    return path;
  }

  // What Disassemble writes for the instruction at `offset`, with the current widths.
  std::string Listing(uint32_t offset) {
    char line[CORVO_MAX_LINE];
    Disassemble(rom.RomImage.data(), ImageSize(rom), &offset, 1, line);
    return line;
  }

  std::string File(const char* name) const { return (dir / name).string(); }
  std::string Contents(const std::string& path) const {
    const std::vector<uint8_t> bytes = corvedit::testing::ReadFile(path);
    return {bytes.begin(), bytes.end()};
  }

  Rom rom;
  fs::path dir;
  FakeHost host;
};

// ---- The output ----

TEST_F(DumpTest, StraightLinesEndInCarriageReturnLineFeedWithNothingElse) {
  Put(0, {0x78, 0x18, 0xFB});
  const std::string path = File("out.txt");
  const DumpFileResult result = DumpCode(rom, path, {0x8000, 3, false});
  EXPECT_EQ(result.status, DumpStatus::Written);
  EXPECT_EQ(result.dump.written, 3u);
  EXPECT_FALSE(result.dump.reachedEnd);
  EXPECT_EQ(Contents(path),
            "008000:\t\t78\t\t\tSEI\r\n"
            "008001:\t\t18\t\t\tCLC\r\n"
            "008002:\t\tFB\t\t\tXCE\r\n");
}

TEST_F(DumpTest, CallerChoosesTheLineEnd) {
  Put(0, {0xC2, 0x30, 0xA9, 0x34, 0x12});
  std::vector<std::string> lines;
  DumpLines(rom, {0x8000, 2, false}, [&lines](std::string_view text) {
    lines.emplace_back(text);
    return true;
  }, "\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"008000:\t\tC230\t\t\tREP #$30\n", "008002:\t\tA93412\t\t\tLDA #$1234\n"}));
}

TEST_F(DumpTest, CountZeroEmptiesAnExistingFile) {
  const std::string path = File("old.txt");
  corvedit::testing::WriteFile(path, {'o', 'l', 'd'});
  const DumpFileResult result = DumpCode(rom, path, {0x8000, 0, true});
  EXPECT_EQ(result.status, DumpStatus::Written);
  EXPECT_FALSE(result.dump.reachedEnd);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

// ---- Following ----

TEST_F(DumpTest, CallIsFollowedAndReturnedFromOnlyWithFollow) {
  Put(0x00, {0x20, 0x10, 0x80});  // JSR $8010
  Put(0x10, {0xE8, 0x60});        // INX, RTS
  EXPECT_EQ(Path(0x8000, 5, true), (std::vector<std::string>{"008000", "008010", "008011", "008003", "008004"}));
  EXPECT_EQ(Path(0x8000, 3, false), (std::vector<std::string>{"008000", "008003", "008004"}));
}

TEST_F(DumpTest, JumpToItselfRepeatsUntilTheCountIsUsed) {
  Put(0x00, {0x4C, 0x00, 0x80});
  const std::vector<std::string> lines = Lines(0x8000, 4, true);
  EXPECT_EQ(lines, std::vector<std::string>(4, "008000:\t\t4C0080\t\t\tJMP $8000\r\n"));
}

TEST_F(DumpTest, LongCallAndLongJumpGoToTheirOperand) {
  Put(0x00, {0x22, 0x20, 0x80, 0x00});  // JSR $008020
  Put(0x20, {0x5C, 0x30, 0x80, 0x00});  // JMP $008030
  EXPECT_EQ(Path(0x8000, 4, true), (std::vector<std::string>{"008000", "008020", "008030", "008031"}));
}

TEST_F(DumpTest, ReturnWithAnEmptyStackFallsThrough) {
  Put(0x00, {0x60, 0x6B});
  EXPECT_EQ(Path(0x8000, 3, true), (std::vector<std::string>{"008000", "008001", "008002"}));
}

TEST_F(DumpTest, EmptyStartFieldIsAddressZero) {
  host.fileNames = {File("zero.txt")};
  EXPECT_TRUE(DumpFromDialog(rom, host, "", "2", false));
  EXPECT_EQ(Contents(File("zero.txt")), Listing(snes2addr(0)) + "\r\n" + Listing(snes2addr(0) + 1) + "\r\n");
}

TEST_F(DumpTest, FileOffsetStandsInPlaceOfTheAddress) {
  // HiROM: offset 0x400000 has no SNES address that leads back to it (its bank wraps to 00,
  // which leads to offset 0).
  set_mapping(0x21);
  MakeRom(0x400010);
  Put(0x400000, {0x18, 0xA9, 0x12});  // CLC; LDA #$12
  std::vector<std::string> lines;
  DumpLines(rom, DumpRequest{0x123456, 2, false, 0x400000}, [&lines](std::string_view text) {
    lines.emplace_back(text);
    return true;
  });
  EXPECT_EQ(lines, (std::vector<std::string>{Listing(0x400000) + "\r\n", Listing(0x400001) + "\r\n"}));
  EXPECT_EQ(lines[1].substr(0, 7), "000001:");
}

// One row of the control-flow table, placed in bank 01 (file offset 0x8000) so that the
// absolute forms show they stay in the instruction's own bank: in bank 00 every target below
// would lie 0x8000 bytes lower.
struct FlowCase {
  const char* name;
  uint8_t opcode;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> bytes;
  std::vector<std::string> followed;  // addresses of the first lines with follow
};

class DumpFlow : public DumpTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(DumpFlow, FollowsAsTheTableSaysAndOnlyWithFollow) {
  const FlowCase& c = GetParam();
  for (const auto& [offset, bytes] : c.bytes)
    for (size_t i = 0; i < bytes.size(); ++i) rom.RomImage.at(offset + i) = bytes[i];
  const FlowRow* row = FlowRowOf(c.opcode);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->dump, c.opcode != 0x10 && c.opcode != 0x82);
  EXPECT_EQ(Path(0x018000, static_cast<uint32_t>(c.followed.size()), true), c.followed);

  // Without follow the dump runs straight on.
  std::vector<std::string> straight;
  uint32_t offset = 0x8000;
  for (size_t i = 0; i < c.followed.size(); ++i) {
    std::string line = Listing(offset);
    straight.push_back(line.substr(0, line.find(':')));
    offset += static_cast<uint32_t>(next_bytes(rom.RomImage.data(), ImageSize(rom), offset));
  }
  EXPECT_EQ(Path(0x018000, static_cast<uint32_t>(c.followed.size()), false), straight);
}

// The pointer of the indirect forms lies at 0x8200 (SNES 018200).
INSTANTIATE_TEST_SUITE_P(
    Rows, DumpFlow,
    ::testing::Values(
        FlowCase{"JsrAbsolute", 0x20, {{0x8000, {0x20, 0x00, 0x81}}, {0x8100, {0x60}}},
                 {"018000", "018100", "018003"}},
        FlowCase{"JsrLong", 0x22, {{0x8000, {0x22, 0x00, 0x84, 0x02}}, {0x10400, {0x6B}}},
                 {"018000", "028400", "018004"}},
        FlowCase{"JmpAbsolute", 0x4C, {{0x8000, {0x4C, 0x00, 0x81}}}, {"018000", "018100"}},
        FlowCase{"JmpLong", 0x5C, {{0x8000, {0x5C, 0x00, 0x84, 0x02}}}, {"018000", "028400"}},
        FlowCase{"JmpIndirect", 0x6C, {{0x8000, {0x6C, 0x00, 0x82}}, {0x8200, {0x00, 0x83}}}, {"018000", "018300"}},
        // X is taken as 0: the first word of the pointer table.
        FlowCase{"JmpIndexedIndirect", 0x7C, {{0x8000, {0x7C, 0x00, 0x82}}, {0x8200, {0x00, 0x83, 0x00, 0x84}}},
                 {"018000", "018300"}},
        FlowCase{"JsrIndexedIndirect", 0xFC,
                 {{0x8000, {0xFC, 0x00, 0x82}}, {0x8200, {0x00, 0x83, 0x00, 0x84}}, {0x8300, {0x60}}},
                 {"018000", "018300", "018003"}},
        FlowCase{"JmpIndirectLong", 0xDC, {{0x8000, {0xDC, 0x00, 0x82}}, {0x8200, {0x00, 0x84, 0x02}}},
                 {"018000", "028400"}},
        FlowCase{"Rts", 0x60, {{0x8000, {0x20, 0x00, 0x81}}, {0x8100, {0xE8, 0x60}}},
                 {"018000", "018100", "018101", "018003"}},
        FlowCase{"Rtl", 0x6B, {{0x8000, {0x22, 0x00, 0x81, 0x01}}, {0x8100, {0x6B}}},
                 {"018000", "018100", "018004"}},
        // Branches are never followed by the dump.
        FlowCase{"Bpl", 0x10, {{0x8000, {0x10, 0xFE}}}, {"018000", "018002"}},
        FlowCase{"Brl", 0x82, {{0x8000, {0x82, 0x00, 0x01}}}, {"018000", "018003"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DumpTest, EveryRowTheTableMarksForTheDumpIsCovered) {
  std::vector<uint8_t> dumped;
  for (const FlowRow& row : ControlFlowTable())
    if (row.dump) dumped.push_back(row.opcode);
  EXPECT_EQ(dumped, (std::vector<uint8_t>{0x20, 0x22, 0x4C, 0x5C, 0x60, 0x6B, 0x6C, 0x7C, 0xDC, 0xFC}));
}

// ---- Register widths ----

TEST_F(DumpTest, WidthsTrackAlongTheFollowedPath) {
  Put(0x00, {0x20, 0x10, 0x80});        // JSR $8010
  Put(0x03, {0xA9, 0x34, 0x12});        // LDA #$1234 once A is 16 bits
  Put(0x10, {0xC2, 0x20, 0x60});        // REP #$20, RTS
  const std::vector<std::string> lines = Lines(0x8000, 5, true);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "008003:\t\tA93412\t\t\tLDA #$1234\r\n");
  EXPECT_EQ(lines[4].substr(0, 7), "008006:");
  // Straight through, the REP is never met.
  EXPECT_EQ(Lines(0x8000, 2, false)[1], "008003:\t\tA934\t\t\tLDA #$34\r\n");
}

TEST_F(DumpTest, WidthsAreRestoredAfterwards) {
  Put(0x00, {0xC2, 0x30, 0xE2, 0x20, 0xC2, 0x10});  // REP #$30, SEP #$20, REP #$10
  for (int a : {0, 1})
    for (int x : {0, 1}) {
      set_aflag(a);
      set_xflag(x);
      Lines(0x8000, 3, true);
      EXPECT_EQ(get_aflag(), a);
      EXPECT_EQ(get_xflag(), x);
      // Also when the sink gives up halfway.
      DumpLines(rom, {0x8000, 3, true}, [](std::string_view) { return false; });
      EXPECT_EQ(get_aflag(), a);
      EXPECT_EQ(get_xflag(), x);
    }
}

TEST_F(DumpTest, DumpStartsWithTheCurrentWidths) {
  Put(0x00, {0xA2, 0x00, 0x10});  // LDX #$1000 at 16-bit X
  set_xflag(0);
  EXPECT_EQ(Lines(0x8000, 1, false)[0], "008000:\t\tA20010\t\t\tLDX #$1000\r\n");
}

// ---- The bounds of the image ----

TEST_F(DumpTest, StartOutsideTheImageWritesNothing) {
  MakeRom(0x100);
  DumpResult result;
  EXPECT_TRUE(Lines(0x018000, 5, true, &result).empty());  // file offset 0x8000
  EXPECT_TRUE(result.reachedEnd);
  EXPECT_EQ(result.written, 0u);

  host.fileNames = {File("outside.txt"), File("none.txt")};
  EXPECT_TRUE(DumpFromDialog(rom, host, "18000", "5", true));
  EXPECT_TRUE(DumpFromDialog(rom, host, "18000", "0", true));
  EXPECT_TRUE(fs::exists(File("outside.txt")));
  EXPECT_EQ(fs::file_size(File("outside.txt")), 0u);
  EXPECT_EQ(host.messages,
            std::vector<ShownMessage>(
                {{Owner::Dialog, "Code dumped: 0 of 5 lines (the end of the ROM image was reached).", "OK", Buttons::Ok},
                 {Owner::Dialog, "Code dumped.", "OK", Buttons::Ok}}));
}

TEST_F(DumpTest, StraightRunEndsAtTheEndOfTheImage) {
  MakeRom(8);
  Put(6, {0xAD, 0x00});  // LDA absolute, cut off by the end
  const std::string cut = Listing(6);
  DumpResult result;
  const std::vector<std::string> lines = Lines(0x8000, 10, false, &result);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], cut + "\r\n");
  EXPECT_TRUE(result.reachedEnd);
  EXPECT_EQ(result.written, 7u);

  // A count that ends on the last instruction is a complete dump.
  Lines(0x8000, 7, false, &result);
  EXPECT_FALSE(result.reachedEnd);

  host.fileNames = {File("short.txt")};
  EXPECT_TRUE(DumpFromDialog(rom, host, "8000", "10", false));
  EXPECT_EQ(host.messages, std::vector<ShownMessage>({{Owner::Dialog,
                                                       "Code dumped: 7 of 10 lines (the end of the ROM image was reached).",
                                                       "OK", Buttons::Ok}}));
  std::string written;
  for (const std::string& line : lines) written += line;
  EXPECT_EQ(Contents(File("short.txt")), written);
}

struct OutsideCase {
  const char* name;
  std::vector<uint8_t> bytes;  // at offset 0 of a 0x100-byte image, then RTS and NOPs
  std::vector<std::string> path;
};

class DumpOutside : public DumpTest, public ::testing::WithParamInterface<OutsideCase> {};

// A call or jump that would leave the image is not followed and pushes nothing: the RTS
// after it falls through instead of coming back to itself.
TEST_P(DumpOutside, IsNotFollowed) {
  MakeRom(0x100);
  const OutsideCase& c = GetParam();
  for (size_t i = 0; i < c.bytes.size(); ++i) rom.RomImage[i] = c.bytes[i];
  rom.RomImage[c.bytes.size()] = 0x60;
  EXPECT_EQ(Path(0x8000, static_cast<uint32_t>(c.path.size()), true), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DumpOutside,
    ::testing::Values(OutsideCase{"JsrTarget", {0x20, 0x00, 0x90}, {"008000", "008003", "008004"}},
                      OutsideCase{"JsrLongTarget", {0x22, 0x00, 0x80, 0x7F}, {"008000", "008004", "008005"}},
                      OutsideCase{"JmpLongTarget", {0x5C, 0x00, 0x80, 0x10}, {"008000", "008004", "008005"}},
                      // The pointer itself lies past the end.
                      OutsideCase{"IndirectPointer", {0x6C, 0x00, 0x90}, {"008000", "008003", "008004"}},
                      OutsideCase{"IndexedPointer", {0xFC, 0x00, 0x90}, {"008000", "008003", "008004"}},
                      // Only the first byte of the word lies inside.
                      OutsideCase{"PointerAcrossTheEnd", {0x6C, 0xFF, 0x80}, {"008000", "008003", "008004"}},
                      // The pointer is inside, the address it holds is not.
                      OutsideCase{"PointedTargetOutside", {0x6C, 0x05, 0x80, 0x60, 0xEA, 0x00, 0x90},
                                  {"008000", "008003", "008004"}},
                      OutsideCase{"IndirectLongPointerAcrossTheEnd", {0xDC, 0xFE, 0x80},
                                  {"008000", "008003", "008004"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DumpTest, JumpCutOffByTheEndIsWrittenAndEndsTheDump) {
  MakeRom(4);
  Put(2, {0x4C, 0x00});
  DumpResult result;
  const std::vector<std::string> lines = Lines(0x8000, 5, true, &result);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], Listing(2) + "\r\n");
  EXPECT_TRUE(result.reachedEnd);
}

// ---- Files ----

// A file size limit makes the dump's writes fail as a full disk does, also for the
// superuser; it runs in a child process, which exits 0 when `check` holds.
#ifndef _WIN32
void ExpectWithFileSizeLimit(const std::function<bool()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto limited = [&check] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1024;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 && check();
  };
  EXPECT_EXIT(std::_Exit(limited() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(DumpTest, FailedWriteKeepsTheFileThatWasThereAndSaysWhy) {
  const std::string path = File("full.txt");
  corvedit::testing::WriteFile(path, {'o', 'l', 'd'});
  ExpectWithFileSizeLimit([&] {
    const DumpFileResult result = DumpCode(rom, path, {0x8000, 1000, false});
    return result.status == DumpStatus::CantWrite && result.reason == "File too large" && Contents(path) == "old";
  });
}

TEST_F(DumpTest, FailureThroughALinkKeepsTheFileItNamesAndTheLink) {
  const std::string target = File("real.txt");
  const std::string link = File("link.txt");
  corvedit::testing::WriteFile(target, {'o', 'l', 'd'});
  fs::create_symlink(target, link);
  ExpectWithFileSizeLimit([&] {
    return DumpCode(rom, link, {0x8000, 1000, false}).status == DumpStatus::CantWrite && Contents(target) == "old" &&
           fs::is_symlink(link);
  });
}

// A pipe or a device is written as a stream, and is never replaced by a file.
TEST_F(DumpTest, PipesAndDevicesAreWrittenAsStreams) {
  const std::string pipe = File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(DumpCode(rom, pipe, {0x8000, 1, false}).status, DumpStatus::Written);
  EXPECT_TRUE(fs::is_fifo(pipe));
  char first[64] = {};
  EXPECT_GT(read(reader, first, sizeof first - 1), 0);
  EXPECT_EQ(std::string(first), "008000:\t\tEA\t\t\tNOP\r\n");
  close(reader);

  const std::string device = corvedit::testing::DeviceNode(dir, "full");
  const DumpFileResult full = DumpCode(rom, device, {0x8000, 3, false});
  EXPECT_EQ(full.status, DumpStatus::CantWrite);
  EXPECT_EQ(full.reason, "No space left on device");
  EXPECT_TRUE(fs::is_character_file(device));
}
#endif

TEST_F(DumpTest, FileThatCannotBeCreatedWritesNothing) {
  const DumpFileResult result = DumpCode(rom, File("no/such/folder/out.txt"), {0x8000, 3, false});
  EXPECT_EQ(result.status, DumpStatus::CantCreate);
  EXPECT_EQ(result.reason, "No such file or directory");
  EXPECT_FALSE(fs::exists(File("no")));
}

// ---- The Dump button ----

TEST_F(DumpTest, ButtonChecksStartThenCount) {
  EXPECT_FALSE(DumpFromDialog(rom, host, "80G0", "1x", false));
  EXPECT_FALSE(DumpFromDialog(rom, host, "8000", "1x", false));
  EXPECT_FALSE(DumpFromDialog(rom, host, "8000", "-1", false));
  EXPECT_EQ(host.messages,
            std::vector<ShownMessage>({{Owner::Dialog, "Invalid hex characters in address start.", "Error", Buttons::Ok},
                                       {Owner::Dialog, "Invalid characters in # of lines.", "Error", Buttons::Ok},
                                       {Owner::Dialog, "Invalid characters in # of lines.", "Error", Buttons::Ok}}));
  EXPECT_TRUE(host.fileDialogs.empty());
}

TEST_F(DumpTest, ButtonAsksForATextFileAndCancelStays) {
  host.fileNames = {std::nullopt};
  EXPECT_FALSE(DumpFromDialog(rom, host, "8000", "3", true));
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_TRUE(host.fileDialogs[0].save);
  EXPECT_EQ(host.fileDialogs[0].proposed, "");
  ASSERT_EQ(host.fileDialogs[0].filters.size(), 2u);
  EXPECT_EQ(host.fileDialogs[0].filters[0].name, "Text File  (*.txt)");
  EXPECT_EQ(host.fileDialogs[0].filters[0].pattern, "*.txt");
  EXPECT_EQ(host.fileDialogs[0].filters[1].name, "All Files (*.*)");
  EXPECT_EQ(host.fileDialogs[0].filters[1].pattern, "*.*");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.unexpected, 0);
}

TEST_F(DumpTest, ButtonReportsFilesThatCannotBeCreatedOrWrittenWithTheReason) {
  // A name with an extension, linked to a device that is always full.
  fs::create_symlink(corvedit::testing::DeviceNode(dir, "full"), File("full.txt"));
  host.fileNames = {File("missing/out.txt"), File("full.txt")};
  EXPECT_FALSE(DumpFromDialog(rom, host, "8000", "3", false));
  EXPECT_FALSE(DumpFromDialog(rom, host, "8000", "3", false));
  EXPECT_EQ(host.messages,
            std::vector<ShownMessage>(
                {{Owner::Dialog, "Can't create file.\n\nNo such file or directory", "Error", Buttons::Ok},
                 {Owner::Dialog, "Can't write file.\n\nNo space left on device", "Error", Buttons::Ok}}));
  // No folder is remembered for a dump that failed.
  EXPECT_TRUE(host.usedFiles.empty());
}

// A name typed without an extension gets ".txt", so that the dialog's own filter shows it;
// the dump's folder is where the next dump dialog starts.
TEST_F(DumpTest, ButtonDumpsAndSaysSo) {
  Put(0, {0x78, 0x18, 0xFB});
  host.fileNames = {File("name typed without suffix"), File("listing.asm")};
  EXPECT_TRUE(DumpFromDialog(rom, host, "008000", "0003", false));
  EXPECT_TRUE(DumpFromDialog(rom, host, "008000", "0001", false));
  EXPECT_EQ(host.messages, std::vector<ShownMessage>({{Owner::Dialog, "Code dumped.", "OK", Buttons::Ok},
                                                      {Owner::Dialog, "Code dumped.", "OK", Buttons::Ok}}));
  EXPECT_EQ(Contents(File("name typed without suffix.txt")),
            "008000:\t\t78\t\t\tSEI\r\n008001:\t\t18\t\t\tCLC\r\n008002:\t\tFB\t\t\tXCE\r\n");
  EXPECT_EQ(Contents(File("listing.asm")), "008000:\t\t78\t\t\tSEI\r\n");
  EXPECT_EQ(host.fileDialogs[0].kind, FileKind::Dump);
  EXPECT_EQ(host.usedFiles, (std::vector<corvedit::testing::UsedFile>{
                                {FileKind::Dump, File("name typed without suffix.txt")},
                                {FileKind::Dump, File("listing.asm")}}));
}

}  // namespace
}  // namespace corvedit
