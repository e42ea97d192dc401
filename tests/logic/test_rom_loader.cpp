/*
 * Tests the ROM loader. FindRomHeader tries the positions in HeaderOffsets in order and accepts
 * the first whole 62-byte record whose checksum and complement add to exactly 0xFFFF. LoadRomBytes
 * uses the position found to split off a 512-byte copier header, set HiRomFlag, the engine's
 * address mapping and FastROM, and copy the image. When nothing passes it can ask the host whether
 * to continue, then loads the whole file as LoROM; empty and oversized input is refused with an
 * error. LoadRom must match LoadRomBytes for the same file. Each test resets the engine's global
 * mapping first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>

#include <unistd.h>

#include "corvo.h"
#include "fake_host.h"
#include "project/rom_loader.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

using testing::FakeHost;
using testing::HeaderFields;
using testing::PutHeader;
using testing::ShownMessage;

class LoadRomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // addr2snes reads engine-wide state. Clearing any plug-in conversion and zeroing mapping and
    // FastROM keeps a mapping set by an earlier test from leaking into these results.
    UnMapAddressConversionDllFunction();
    set_mapping(0);
    set_fastrom(0);
  }
  Rom rom;
  FakeHost host;
};

struct PositionCase {
  uint32_t headerAt;
  size_t fileSize;
  size_t copier;
  int hiRom;
  uint32_t snesOfOffset0;  // addr2snes(0) after the load: shows the mapping that was set
};

class HeaderPositionTest : public LoadRomTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(HeaderPositionTest, PositionDecidesCopierHeaderAndHiRom) {
  const PositionCase& c = GetParam();
  std::vector<uint8_t> file(c.fileSize, 0);
  // A byte pattern instead of zeros lets the image and copier comparisons detect a split at the
  // wrong offset.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i % 251);
  // Keep the pattern from passing at other positions by chance.
  for (uint32_t at : HeaderOffsets)
    if (at + 62 <= file.size()) testing::PutWord(file, at + 0x1C, 0), testing::PutWord(file, at + 0x1E, 0);
  PutHeader(file, c.headerAt);

  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(rom.HiRomFlag, c.hiRom);
  // RomSize is the file size less the copier header, so 0x10200 - 512 = 0x10000.
  EXPECT_EQ(rom.RomSize, c.fileSize - c.copier);
  ASSERT_EQ(rom.CopierHeader.size(), c.copier);
  EXPECT_TRUE(std::equal(rom.CopierHeader.begin(), rom.CopierHeader.end(), file.begin()));
  ASSERT_EQ(rom.RomImage.size(), c.fileSize - c.copier);
  EXPECT_TRUE(std::equal(rom.RomImage.begin(), rom.RomImage.end(), file.begin() + c.copier));
  // Offset 0 at 0x008000 shows a LoROM mapping; at 0xC00000 it shows HiROM.
  EXPECT_EQ(addr2snes(0), c.snesOfOffset0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rom.RomHeader.data()), 20), "CORVEDIT TEST ROM   ");
  // Byte 0x14 is zeroed after the record is copied, so the title reads as a string of at most
  // twenty characters.
  EXPECT_EQ(rom.RomHeader[0x14], 0);
}

// 0x81C0 and 0x101C0 are 0x7FC0 and 0xFFC0 moved by 512 bytes. Their files are 512 bytes longer,
// and only the first of those bytes go to the copier header.
INSTANTIATE_TEST_SUITE_P(FourPositions, HeaderPositionTest,
                         ::testing::Values(PositionCase{0x7FC0, 0x10000, 0, 0, 0x008000},
                                           PositionCase{0x81C0, 0x10200, 512, 0, 0x008000},
                                           PositionCase{0xFFC0, 0x20000, 0, 1, 0xC00000},
                                           PositionCase{0x101C0, 0x20200, 512, 1, 0xC00000}));

TEST_F(LoadRomTest, FirstMatchWinsAndLaterPositionsAreNotUsed) {
  std::vector<uint8_t> file(0x20200, 0);
  // Both headers are valid, but 0x7FC0 is tried before 0xFFC0, so the load is LoROM without a
  // copier header. The title compare stopping after FIRST shows the next byte is zero.
  PutHeader(file, 0x7FC0, {.title = "FIRST"});
  PutHeader(file, 0xFFC0, {.title = "THIRD"});
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  EXPECT_EQ(rom.HiRomFlag, 0);
  EXPECT_TRUE(rom.CopierHeader.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rom.RomHeader.data())), "FIRST");
}

struct SumCase {
  uint16_t checksum;
  uint16_t complement;
  bool passes;
};

class ChecksumSumTest : public LoadRomTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(ChecksumSumTest, OnlyAnExactSumOfFFFFPasses) {
  std::vector<uint8_t> file(0x10000, 0);
  PutHeader(file, 0x7FC0, {.checksum = GetParam().checksum, .complement = GetParam().complement});
  std::array<uint8_t, kRomHeaderSize> header{};
  // 0 means a header passed at 0x7FC0, the only place one is written; -1 means none passed.
  EXPECT_EQ(FindRomHeader(file, header), GetParam().passes ? 0 : -1);
}

// 0x1234 + 0xEDCA = 0xFFFE shows that being one short fails. 0x8000 + 0x8000 = 0x10000 and 0xFFFF
// + 0xFFFF = 0x1FFFE also fail.
INSTANTIATE_TEST_SUITE_P(Sums, ChecksumSumTest,
                         ::testing::Values(SumCase{0xFFFF, 0x0000, true}, SumCase{0x0000, 0xFFFF, true},
                                           SumCase{0x1234, 0xEDCB, true}, SumCase{0x8000, 0x8000, false},
                                           SumCase{0xFFFF, 0xFFFF, false}, SumCase{0x1234, 0xEDCA, false}));

TEST_F(LoadRomTest, HeaderOfFFBytesDoesNotPass) {
  std::vector<uint8_t> file(0x10000, 0xFF);
  std::array<uint8_t, kRomHeaderSize> header{};
  // Every position reads checksum and complement as 0xFFFF, whose sum 0x1FFFE is not 0xFFFF.
  EXPECT_EQ(FindRomHeader(file, header), -1);
}

TEST_F(LoadRomTest, PositionCutOffByTheEndOfTheFileDoesNotPass) {
  // The valid header's checksum bytes are there, but its 62 bytes run past the end.
  std::vector<uint8_t> file(0x7FC0 + 0x20, 0);
  testing::PutWord(file, 0x7FC0 + 0x1C, 0x0000);
  testing::PutWord(file, 0x7FC0 + 0x1E, 0xFFFF);
  std::array<uint8_t, kRomHeaderSize> header;
  header.fill(0xAA);  // stale bytes from an earlier load must not be tested or kept
  EXPECT_EQ(FindRomHeader(file, header), -1);
  // The last position tried lies wholly past this 0x7FE0-byte file. The record is therefore all
  // zeros, not the earlier 0xAA fill and not the 0xFF bytes at 0x7FDE.
  for (uint8_t b : header) EXPECT_EQ(b, 0);
}

TEST_F(LoadRomTest, LastPositionCutOffKeepsTheBytesThatExist) {
  // No position passes; the last one tried (0x101C0) is cut off after 0x20 bytes. The record
  // holds those bytes and zero beyond them, whatever it held before.
  std::vector<uint8_t> file(0x101C0 + 0x20);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(0x41 + i % 26);
  for (uint32_t at : {0x7FC0u, 0x81C0u, 0xFFC0u}) {
    // Zero checksum and complement give a sum of 0, so the letter pattern cannot pass at these
    // three positions.
    testing::PutWord(file, at + 0x1C, 0);
    testing::PutWord(file, at + 0x1E, 0);
  }
  rom.RomHeader.fill(0xAA);
  // With the question turned off, a failed search loads anyway and shows no message.
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, false), 0);
  for (int i = 0; i < 0x14; ++i) EXPECT_EQ(rom.RomHeader[i], file[0x101C0 + i]) << i;
  EXPECT_EQ(rom.RomHeader[0x14], 0);
  for (int i = 0x15; i < 0x20; ++i) EXPECT_EQ(rom.RomHeader[i], file[0x101C0 + i]) << i;
  // 0x101C0 + 0x20 ends the file, so from byte 0x20 on the record holds zeros.
  for (int i = 0x20; i < kRomHeaderSize; ++i) EXPECT_EQ(rom.RomHeader[i], 0) << i;
}

TEST_F(LoadRomTest, HeaderEndingExactlyAtTheEndOfTheFilePasses) {
  std::vector<uint8_t> file(0x7FC0 + 62, 0);
  PutHeader(file, 0x7FC0);
  std::array<uint8_t, kRomHeaderSize> header{};
  // Here 0x7FC0 + 62 equals the file size, so the last header byte is the file's last byte and the
  // record counts as whole.
  EXPECT_EQ(FindRomHeader(file, header), 0);
}

TEST_F(LoadRomTest, NoMatchAsksWhenAskedAndNoAbandons) {
  rom.HiRomFlag = 1;
  std::vector<uint8_t> file(0x20000, 0);
  // The fake host pops its queued answers in order. No makes the load return -1 and leave the
  // image empty.
  host.answers = {Answer::No};
  EXPECT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), -1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (ShownMessage{Owner::Frame, "Bad Checksum. Continue anyways?", "Warning!", Buttons::YesNo,
                                               Icon::Exclamation}));
  EXPECT_TRUE(rom.RomImage.empty());
}

TEST_F(LoadRomTest, NoMatchYesLoadsAsLoRomWithoutCopierHeader) {
  rom.HiRomFlag = 1;  // left by a previous HiROM
  // A nonzero mapping left from before; the fallback load must replace it.
  set_mapping(33);
  std::vector<uint8_t> file(0x20200, 0);
  file[0] = 0x42;
  host.answers = {Answer::Yes};
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  EXPECT_EQ(rom.HiRomFlag, 0);
  EXPECT_TRUE(rom.CopierHeader.empty());
  // No header was found, so nothing is split off. The size stays 0x20200 even though it is 512
  // over a multiple of 0x10000.
  EXPECT_EQ(rom.RomSize, 0x20200u);
  EXPECT_EQ(rom.RomImage[0], 0x42);
  // LoROM puts offset 0 at $8000 of its bank; HiROM would put it at $0000.
  EXPECT_EQ(addr2snes(0) & 0xFFFF, 0x8000u);
}

TEST_F(LoadRomTest, NoMatchWithoutQuestionLoadsSilently) {
  // 100 bytes are too short for any position, so the whole file becomes the image.
  std::vector<uint8_t> file(100, 7);
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, false), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(rom.RomSize, 100u);
}

class OddSizeTest : public LoadRomTest, public ::testing::WithParamInterface<size_t> {};

// Sizes around each candidate position: nothing is read beyond the file, no header passes
// on bytes the file does not have, and the whole file becomes the image.
TEST_P(OddSizeTest, LoadsWholeWithoutCopierHeader) {
  std::vector<uint8_t> file(GetParam(), 0xFF);
  // Checksum bytes that would pass at 0x7FC0 if the position were complete.
  if (file.size() > 0x7FDF) {
    testing::PutWord(file, 0x7FDC, 0x0000);
    testing::PutWord(file, 0x7FDE, 0xFFFF);
  }
  std::array<uint8_t, kRomHeaderSize> header{};
  // 0x7FC0 + 62 = 0x7FFE, so only sizes from 0x7FFE up pass at 0x7FC0. Either way the load keeps
  // the whole file as a LoROM image.
  EXPECT_EQ(FindRomHeader(file, header), file.size() >= 0x7FC0 + 62 ? 0 : -1);
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, false), 0);
  EXPECT_EQ(rom.RomSize, file.size());
  EXPECT_EQ(rom.RomImage, file);
  EXPECT_TRUE(rom.CopierHeader.empty());
  EXPECT_EQ(rom.HiRomFlag, 0);
}

// 0x81FD, 0xFFFD and 0x101FD are each one byte short of a whole record at 0x81C0, 0xFFC0 and
// 0x101C0.
INSTANTIATE_TEST_SUITE_P(Sizes, OddSizeTest,
                         ::testing::Values(1, 2, 61, 62, 0x7FC0, 0x7FE0, 0x7FFD, 0x7FFE, 0x8000, 0x81FD, 0xFFFD,
                                           0x101FD));

TEST_F(LoadRomTest, EmptyFileIsRefused) {
  std::vector<uint8_t> file;
  // Asking is on, yet an empty file gets only an Error message with an Ok button, not the checksum
  // question.
  EXPECT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), -1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Error");
  EXPECT_EQ(host.messages[0].buttons, Buttons::Ok);
  EXPECT_TRUE(rom.RomImage.empty());
}

struct FastRomCase {
  uint8_t mapMode;
  uint32_t snesOfOffset0;
};

class FastRomTest : public LoadRomTest, public ::testing::WithParamInterface<FastRomCase> {};

TEST_P(FastRomTest, MapModeSetsFastRom) {
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, testing::LoRomFile({.mapMode = GetParam().mapMode}), true), 0);
  EXPECT_EQ(addr2snes(0), GetParam().snesOfOffset0);
}

// Map modes 0x30 and 0x31 turn FastROM on, moving offset 0 from 0x008000 to 0x808000. Mode 0x21
// still gives a LoROM address, because the mapping follows where the header was found.
INSTANTIATE_TEST_SUITE_P(MapModes, FastRomTest,
                         ::testing::Values(FastRomCase{0x20, 0x008000}, FastRomCase{0x21, 0x008000},
                                           FastRomCase{0x30, 0x808000}, FastRomCase{0x31, 0x808000}));

TEST_F(LoadRomTest, LoadRomReadsTheWholeFile) {
  auto dir = std::filesystem::temp_directory_path() / ("corvedit_loadrom_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> file(0x10200, 0);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 13);
  PutHeader(file, 0x81C0);
  testing::WriteFile(dir / "rom.smc", file);
  std::FILE* handle = std::fopen((dir / "rom.smc").string().c_str(), "rb");
  ASSERT_NE(handle, nullptr);
  // The header at 0x81C0 makes LoRom split the 0x10200-byte file into a 512-byte copier header and
  // a 0x10000-byte image.
  ASSERT_EQ(LoadRom(rom, host, Owner::Frame, handle, true), 0);
  EXPECT_EQ(rom.RomSize, 0x10000u);
  EXPECT_TRUE(std::equal(rom.CopierHeader.begin(), rom.CopierHeader.end(), file.begin()));
  EXPECT_TRUE(std::equal(rom.RomImage.begin(), rom.RomImage.end(), file.begin() + 512));
  std::filesystem::remove_all(dir);
}

// LoadRom reads the header positions from the start of the file and then the image in one
// read; the result is the one LoadRomBytes gives for the same bytes: return value, messages,
// every field of the ROM and the engine's mapping.
struct FileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool ask;
  std::deque<Answer> answers;
};

// Zeroes the checksum words at every position that fits so none passes by chance. Then it writes a
// valid header with map mode 0x31, but only if its 62 bytes fit, so at 0x30000 the file has no
// header.
std::vector<uint8_t> WithHeaderAt(size_t size, uint32_t at) {
  std::vector<uint8_t> file = testing::PatternFile(size);
  for (uint32_t other : HeaderOffsets)
    if (other + 62 <= file.size()) testing::PutWord(file, other + 0x1C, 0), testing::PutWord(file, other + 0x1E, 0);
  if (at + 62 <= size) PutHeader(file, at, {.mapMode = 0x31});
  return file;
}

class LoadRomFileTest : public LoadRomTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadRomFileTest, FileLoadsAsItsBytesDo) {
  const FileCase& c = GetParam();
  auto dir = std::filesystem::temp_directory_path() / ("corvedit_loadfile_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  testing::WriteFile(dir / "rom.smc", c.bytes);
  std::FILE* handle = std::fopen((dir / "rom.smc").string().c_str(), "rb");
  ASSERT_NE(handle, nullptr);

  Rom fromBytes;
  FakeHost bytesHost;
  bytesHost.answers = c.answers;
  // The same bytes load first through LoadRomBytes, each load with its own host and answer queue.
  const int bytesResult = LoadRomBytes(fromBytes, bytesHost, Owner::Frame, c.bytes, c.ask);
  const uint32_t bytesMapping = addr2snes(0);
  // Resetting mapping and FastROM makes the file load start from the engine state the byte load
  // had. addr2snes(0) then shows only what LoadRom set.
  set_mapping(0);
  set_fastrom(0);
  host.answers = c.answers;
  const int fileResult = LoadRom(rom, host, Owner::Frame, handle, c.ask);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(fileResult, bytesResult);
  EXPECT_EQ(host.messages, bytesHost.messages);
  EXPECT_EQ(rom.RomImage, fromBytes.RomImage);
  EXPECT_EQ(rom.RomSize, fromBytes.RomSize);
  EXPECT_EQ(rom.CopierHeader, fromBytes.CopierHeader);
  EXPECT_EQ(rom.RomHeader, fromBytes.RomHeader);
  EXPECT_EQ(rom.HiRomFlag, fromBytes.HiRomFlag);
  // A refused load may not set any mapping, so only loads that succeed are compared on it.
  if (fileResult == 0) {
    EXPECT_EQ(addr2snes(0), bytesMapping);
  }
}

// HeaderEndsTheFile puts a record exactly at the end. LastPositionCutOff has no question and a
// partial record. NoMatchYes and NoMatchNo have no header at all.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadRomFileTest,
    ::testing::Values(FileCase{"LoRom", WithHeaderAt(0x10000, 0x7FC0), true, {}},
                      FileCase{"LoRomCopier", WithHeaderAt(0x10200, 0x81C0), true, {}},
                      FileCase{"HiRom", WithHeaderAt(0x20000, 0xFFC0), true, {}},
                      FileCase{"HiRomCopier", WithHeaderAt(0x20200, 0x101C0), true, {}},
                      FileCase{"HeaderEndsTheFile", WithHeaderAt(0x101C0 + 62, 0x101C0), true, {}},
                      FileCase{"LastPositionCutOff", WithHeaderAt(0x101C0 + 0x20, 0x101C0), false, {}},
                      FileCase{"OneByte", {0x42}, false, {}},
                      FileCase{"NoMatchYes", WithHeaderAt(0x30000, 0x30000), true, {Answer::Yes}},
                      FileCase{"NoMatchNo", WithHeaderAt(0x30000, 0x30000), true, {Answer::No}},
                      FileCase{"Empty", {}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of more than 16 MiB (and a copier header) are refused before they are read, with the
// limit named; a 4 GiB file no longer wraps to a size of 0. The files are sparse: nothing of
// their size is written.
struct SizeCase {
  uint64_t size;
  bool loads;
};

class FileSizeLimitTest : public LoadRomTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeLimitTest, LargerThanAnImageIsRefused) {
  const std::string path = ::testing::TempDir() + "corvedit_size_" + std::to_string(getpid()) + ".smc";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fclose(file);
  }
  // resize_file makes the file sparse, as the comment above the struct says.
  std::filesystem::resize_file(path, GetParam().size);
  std::FILE* handle = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(handle);
  host.answers = {Answer::Yes};  // the zeros have no header: load anyway
  const int result = LoadRom(rom, host, Owner::Frame, handle, true);
  std::filesystem::remove(path);
  if (GetParam().loads) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rom.RomSize, GetParam().size);
    return;
  }
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(rom.RomImage.empty());
  EXPECT_EQ(host.messages.back(), (ShownMessage{Owner::Frame, kRomTooLarge, "Error", Buttons::Ok}));
  // Above kMaxImageSize plus a copier header, the file is refused before any question, so only the
  // error is shown. At kMaxImageSize + 1 the missing-header question comes first and is answered
  // Yes, then the error follows, two messages.
  EXPECT_EQ(host.messages.size(), GetParam().size > kMaxImageSize + kCopierHeaderSize ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeLimitTest,
                         ::testing::Values(SizeCase{kMaxImageSize, true}, SizeCase{kMaxImageSize + 1, false},
                                           SizeCase{kMaxImageSize + 513, false},
                                           SizeCase{(uint64_t{4} << 30), false},
                                           SizeCase{(uint64_t{4} << 30) + 512, false}));

TEST_F(LoadRomTest, BytesLargerThanAnImageAreRefused) {
  // LoadRomBytes applies the same limit: one byte over image plus copier header gives only the
  // error message.
  const std::vector<uint8_t> file(kMaxImageSize + kCopierHeaderSize + 1);
  EXPECT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), -1);
  EXPECT_EQ(host.messages, (std::vector<ShownMessage>{{Owner::Frame, kRomTooLarge, "Error", Buttons::Ok}}));
}

}  // namespace
}  // namespace corvedit
