/*
 * Cuts the image into areas by following addr2snes byte by byte, then names each area after its
 * bank or its address. The resulting list, sorted by file offset, feeds AreaOf and the ld65
 * configuration. The build command and Makefile are plain text built from the base name.
 */
#include "dump/link_layout.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "corvo.h"

namespace corvedit {
namespace {

std::string Hex(uint32_t value, int digits) {
  char text[16];
  // Zero-padded uppercase hex with at least `digits` digits. Larger values get more digits.
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

std::vector<RomArea> RomAreas(uint32_t imageSize) {
  std::vector<RomArea> areas;
  uint32_t offset = 0;
  while (offset < imageSize) {
    RomArea area;
    area.offset = offset;
    area.address = addr2snes(offset) & 0xFFFFFF;
    // The next byte belongs to the same area when its address is the next one of the bank.
    uint32_t expected = area.address;
    // The area grows while each next byte's address is the expected one and the bank has not
    // ended. An area starting at $01FFF0 stops after 16 bytes, because the expected address
    // $020000 has a zero low word.
    do {
      ++offset;
      ++expected;
    } while (offset < imageSize && (expected & 0xFFFF) != 0 && (addr2snes(offset) & 0xFFFFFF) == expected);
    area.size = offset - area.offset;
    areas.push_back(area);
  }
  std::map<uint32_t, int> perBank;
  for (const RomArea& area : areas) ++perBank[area.address >> 16];
  std::unordered_set<std::string> used;
  for (RomArea& area : areas) {
    // A bank with a single area gets BANK_BB, such as BANK_80. Otherwise the area is named by its
    // full address, such as ROM_02C000.
    std::string name = perBank[area.address >> 16] == 1 ? "BANK_" + Hex(area.address >> 16, 2)
                                                         : "ROM_" + Hex(area.address, 6);
    // Images past the mapping's reach repeat addresses.
    std::string unique = name;
    // A repeated name gets a suffix: a second BANK_80 becomes BANK_80_2, then BANK_80_3.
    for (int n = 2; !used.insert(unique).second; ++n) unique = name + "_" + std::to_string(n);
    area.name = unique;
  }
  return areas;
}

size_t AreaOf(const std::vector<RomArea>& areas, uint32_t offset) {
  // upper_bound finds the first area starting after the offset, and the area before it holds the
  // offset. This needs areas sorted by offset, with the offset at or past the first one.
  const auto after = std::upper_bound(areas.begin(), areas.end(), offset,
                                      [](uint32_t value, const RomArea& area) { return value < area.offset; });
  return static_cast<size_t>(after - areas.begin()) - 1;
}

std::string LinkConfig(const std::vector<RomArea>& areas, const std::string& base) {
  std::string text = "# ld65 configuration for " + base + ".s: the ROM image in " + std::to_string(areas.size()) +
                     (areas.size() == 1 ? " area" : " areas") +
                     ", written to the output file in this order,\n"
                     "# each filled by the segment of the same name.\n"
                     "MEMORY {\n";
  for (const RomArea& area : areas)
    text += "  " + area.name + ": start = $" + Hex(area.address, 6) + ", size = $" + Hex(area.size, 4) +
            ", file = %O, fill = yes;\n";
  text += "}\nSEGMENTS {\n";
  for (const RomArea& area : areas) text += "  " + area.name + ": load = " + area.name + ", type = ro;\n";
  text += "}\n";
  return text;
}

std::string BuildCommand(const std::string& base) {
  // The && runs ld65 only when ca65 succeeded.
  return "ca65 --cpu 65816 -o " + base + ".o " + base + ".s && ld65 -C " + base + ".cfg -o " + base + ".sfc " +
         base + ".o";
}

// The .sfc file is rebuilt when the object file or the configuration changes, and the object file
// when the source changes. clean is phony, so a file named clean does not stop it.
std::string Makefile(const std::string& base) {
  return "# Builds " + base + ".sfc, the ROM image byte for byte, from " + base +
         ".s with ca65 and ld65 (Debian package cc65).\n" +
         base + ".sfc: " + base + ".o " + base + ".cfg\n"
         "\tld65 -C " + base + ".cfg -o " + base + ".sfc " + base + ".o\n\n" +
         base + ".o: " + base + ".s\n"
         "\tca65 --cpu 65816 -o " + base + ".o " + base + ".s\n\n"
         "clean:\n"
         "\trm -f " + base + ".o " + base + ".sfc\n\n"
         ".PHONY: clean\n";
}

}  // namespace corvedit
