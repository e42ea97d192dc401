// Builds exported source the way its opening comment says, with Debian's ca65 and ld65, in a
// fresh folder: the files are written by the export's own writer, the build line is taken from
// the source and run as a shell command (each tool found where the build found it, each run
// with a deadline). Also what ca65's listing and ld65's label file show, to check where the
// instruction lines and the labels went. Tests start with CORVO_SKIP_WITHOUT_CA65().
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ca65.h"
#include "dump/source_export.h"
#include "dump/source_folder.h"

namespace corvedit::testing {

// Every tool run gets this long before it is stopped.
inline constexpr int kToolDeadlineSeconds = 60;

class SourceBuild {
 public:
  explicit SourceBuild(const SourceExport& source) : m_base(source.base) {
    namespace fs = std::filesystem;
    m_dir = fs::temp_directory_path() / ("corvo_source_" + std::to_string(std::random_device{}()));
    fs::remove_all(m_dir);
    const std::string written = WriteSourceFiles(m_dir.string(), source);
    if (!written.empty()) {
      Fail("the export's writer failed: " + written);
      return;
    }
    const std::string marker = "; Build: ";
    const size_t at = source.source.find(marker);
    if (at == std::string::npos) {
      Fail("the source names no build line");
      return;
    }
    const std::string command = source.source.substr(at + marker.size(), source.source.find('\n', at) - at - marker.size());
    if (!Run(command, "build.log")) return;
    m_image = File(RebuiltRomName(m_base));
    m_ok = true;
  }

  SourceBuild(const SourceBuild&) = delete;
  SourceBuild& operator=(const SourceBuild&) = delete;

  ~SourceBuild() {
    std::error_code ignored;
    if (!m_keep) std::filesystem::remove_all(m_dir, ignored);
  }

  bool Ok() const { return m_ok; }
  const std::string& Error() const { return m_error; }
  const std::vector<uint8_t>& Image() const { return m_image; }
  const std::filesystem::path& Folder() const { return m_dir; }
  void Keep() { m_keep = true; }

  std::vector<uint8_t> File(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs a shell command in the folder with the tools found by the build first on the PATH.
  bool Run(const std::string& command, const std::string& log) {
#if defined(CORVO_CA65) && defined(CORVO_LD65)
    const std::string tools = std::filesystem::path(CORVO_CA65).parent_path().string() + ":" +
                              std::filesystem::path(CORVO_LD65).parent_path().string();
    const std::string line = "cd '" + m_dir.string() + "' && PATH='" + tools + "':\"$PATH\" timeout " +
                             std::to_string(kToolDeadlineSeconds) + " sh -c '" + command + "' >" + log + " 2>&1";
    if (std::system(line.c_str()) == 0) return true;
    std::ifstream in(m_dir / log);
    std::stringstream text;
    text << in.rdbuf();
    Fail("'" + command + "' failed:\n" + text.str());
#else
    (void)command;
    (void)log;
    Fail("ca65 and ld65 were not found by the build");
#endif
    return false;
  }

  // The file offsets at which ca65's listing of the source shows an instruction (a line whose
  // first word is a mnemonic), each segment placed where the link configuration puts it.
  std::set<uint32_t> InstructionOffsets() {
    std::set<uint32_t> offsets;
    if (!Run("ca65 --cpu 65816 -l listing.lst -o listing.o " + SourceFileName(m_base), "listing.log")) return offsets;
    const std::map<std::string, uint32_t> areas = AreaOffsets();
    std::ifstream in(m_dir / "listing.lst");
    uint32_t base = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.size() <= kListingSource || line[6] != 'r') continue;
      std::string text = line.substr(kListingSource);
      text.erase(0, text.find_first_not_of(" \t"));
      if (text.rfind(".segment \"", 0) == 0) {
        base = areas.at(text.substr(10, text.find('"', 10) - 10));
        continue;
      }
      const std::string word = text.substr(0, text.find_first_of(" \t;"));
      bool mnemonic = word.size() == 3;
      for (char c : word) mnemonic = mnemonic && c >= 'a' && c <= 'z';
      if (mnemonic) offsets.insert(base + static_cast<uint32_t>(std::stoul(line.substr(0, 6), nullptr, 16)));
    }
    return offsets;
  }

  // The address ld65 gives each label of the source (its label file, from the source assembled
  // again with debug information).
  std::map<std::string, uint32_t> Labels() {
    std::map<std::string, uint32_t> labels;
    // Only an object with debug information names every label.
    if (!Run("ca65 --cpu 65816 -g -o labels.o " + SourceFileName(m_base) + " && ld65 -C " +
                 LinkConfigFileName(m_base) + " -o labels.bin -Ln labels.txt labels.o",
             "labels.log"))
      return labels;
    std::ifstream in(m_dir / "labels.txt");
    for (std::string kind, value, name; in >> kind >> value >> name;)
      labels[name.substr(name[0] == '.' ? 1 : 0)] = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
    return labels;
  }

 private:
  // Where ca65's listing starts the source text.
  static constexpr size_t kListingSource = 24;

  void Fail(const std::string& why) {
    m_error = "in " + m_dir.string() + ": " + why;
    m_keep = true;
  }

  // The file offset of each memory area of the link configuration: the areas are written in
  // their order, each as large as its size.
  std::map<std::string, uint32_t> AreaOffsets() const {
    std::map<std::string, uint32_t> offsets;
    std::ifstream in(m_dir / LinkConfigFileName(m_base));
    uint32_t next = 0;
    for (std::string line; std::getline(in, line);) {
      const size_t size = line.find("size = $");
      if (line.find("start = $") == std::string::npos || size == std::string::npos) continue;
      const size_t name = line.find_first_not_of(' ');
      offsets[line.substr(name, line.find(':') - name)] = next;
      next += static_cast<uint32_t>(std::stoul(line.substr(size + 8), nullptr, 16));
    }
    return offsets;
  }

  std::filesystem::path m_dir;
  std::string m_base;
  bool m_ok = false;
  bool m_keep = false;
  std::vector<uint8_t> m_image;
  std::string m_error;
};

}  // namespace corvedit::testing
