/*
 * Tests RomInfoLines, which turns a ROM's copied internal header into nine labelled text lines,
 * each with a numeric id. RomWith writes a header at the LoROM position through the test builder
 * and copies it into the Rom's header record. It also sets the HiRom flag and size directly, so
 * each test changes only one field. Texts keeps just the text of each line. The cases cover order
 * and ids, table lookups that fall back to Unknown, and a file size taken from a real load.
 */
#include <gtest/gtest.h>

#include "fake_host.h"
#include "project/rom_info.h"
#include "project/rom_loader.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

Rom RomWith(testing::HeaderFields fields, int hiRom = 0, uint32_t romSize = 0x10000) {
  Rom rom;
  std::vector<uint8_t> file(0x10000, 0);
  testing::PutHeader(file, 0x7FC0, fields);
  std::copy(file.begin() + 0x7FC0, file.begin() + 0x7FC0 + kRomHeaderSize, rom.RomHeader.begin());
  // The loader tests check that byte 0x14 of the record is zero after a load, and this does the
  // same. The title that starts at byte 0 therefore ends at twenty characters.
  rom.RomHeader[0x14] = 0;
  rom.HiRomFlag = hiRom;
  rom.RomSize = romSize;
  return rom;
}

std::vector<std::string> Texts(const Rom& rom) {
  std::vector<std::string> texts;
  for (const RomInfoLine& line : RomInfoLines(rom)) texts.push_back(line.text);
  return texts;
}

TEST(RomInfo, LinesInOrderWithTheirIds) {
  // RomSize 1048576 feeds only the File Size line. Rom Size reads 2 MB from the header's own size
  // field.
  auto lines = RomInfoLines(RomWith({}, 0, 1048576));
  // The ids do not follow display order; each line keeps its own id wherever it appears.
  const int ids[] = {605, 607, 600, 603, 606, 601, 604, 608, 602};
  const char* texts[] = {"Title     : CORVEDIT TEST ROM   ", "HiRom     : No", "Type      : ROM + SRAM",
                         "Rom Size  : 2 MB", "Ram Size  : 64 KBits", "File Size : 1048576 bytes",
                         "Country   : America", "NMI/VBL   : 8123", "Reset     : 8000"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(lines[i].id, ids[i]);
    EXPECT_EQ(lines[i].text, texts[i]);
  }
}

TEST(RomInfo, HiRomLineFollowsTheSearchNotTheMapMode) {
  // The line reads HiRomFlag, which the header search sets, so map mode 0x20 with flag 1 still
  // shows Yes and 0x21 with flag 0 shows No.
  EXPECT_EQ(Texts(RomWith({.mapMode = 0x20}, 1))[1], "HiRom     : Yes");
  EXPECT_EQ(Texts(RomWith({.mapMode = 0x21}, 0))[1], "HiRom     : No");
}

TEST(RomInfo, TitleShowsAtMostTwentyCharacters) {
  EXPECT_EQ(Texts(RomWith({.title = "ABCDEFGHIJKLMNOPQRSTU"}))[0], "Title     : ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Texts(RomWith({.title = "SHORT"}))[0], "Title     : SHORT");
}

struct LookupCase {
  testing::HeaderFields fields;
  int line;
  const char* text;
};

class RomInfoLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(RomInfoLookupTest, Line) {
  EXPECT_EQ(Texts(RomWith(GetParam().fields))[GetParam().line], GetParam().text);
}

// Each case changes one header field. Values outside a table show Unknown, such as type 7, rom
// size 7 or 13, ram size 6 and country 14. NMI and Reset show as four uppercase hex digits with
// leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Tables, RomInfoLookupTest,
    ::testing::Values(LookupCase{{.type = 0}, 2, "Type      : ROM"}, LookupCase{{.type = 6}, 2, "Type      : FX"},
                      LookupCase{{.type = 7}, 2, "Type      : Unknown"},
                      LookupCase{{.type = 0xFF}, 2, "Type      : Unknown"},
                      LookupCase{{.romSize = 7}, 3, "Rom Size  : Unknown"},
                      LookupCase{{.romSize = 9}, 3, "Rom Size  : 4 MB"},
                      LookupCase{{.romSize = 12}, 3, "Rom Size  : 32 MB"},
                      LookupCase{{.romSize = 13}, 3, "Rom Size  : Unknown"},
                      LookupCase{{.ramSize = 0}, 4, "Ram Size  : 0 KBits"},
                      LookupCase{{.ramSize = 5}, 4, "Ram Size  : 256 KBits"},
                      LookupCase{{.ramSize = 6}, 4, "Ram Size  : Unknown"},
                      LookupCase{{.country = 0}, 6, "Country   : Japan"},
                      LookupCase{{.country = 13}, 6, "Country   : Korea"},
                      LookupCase{{.country = 14}, 6, "Country   : Unknown"},
                      LookupCase{{.nmi = 0x00AB}, 7, "NMI/VBL   : 00AB"},
                      LookupCase{{.reset = 0xFFFF}, 8, "Reset     : FFFF"}));

TEST(RomInfo, FileSizeIsTheImageWithoutCopierHeader) {
  Rom rom;
  // 1049088 is 1048576 plus a 512-byte copier header. With the header placed at 0x81C0 the loader
  // strips those 512 bytes, so the line shows 1048576.
  std::vector<uint8_t> file(1049088, 0);
  testing::PutHeader(file, 0x81C0);
  testing::FakeHost host;
  ASSERT_EQ(LoadRomBytes(rom, host, Owner::Frame, file, true), 0);
  EXPECT_EQ(Texts(rom)[5], "File Size : 1048576 bytes");
}

}  // namespace
}  // namespace corvedit
