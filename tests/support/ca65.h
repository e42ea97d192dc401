// ca65 and ld65 (Debian package cc65) as an independent assembler for the engine's tests.
// The build passes their paths as CORVO_CA65 and CORVO_LD65 when it finds them; a test that
// needs them starts with CORVO_SKIP_WITHOUT_CA65(), which skips it, not fails it, where they
// are missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace corvedit::testing {

inline bool Ca65Available() {
#if defined(CORVO_CA65) && defined(CORVO_LD65)
  return std::filesystem::exists(CORVO_CA65) && std::filesystem::exists(CORVO_LD65);
#else
  return false;
#endif
}

#define CORVO_SKIP_WITHOUT_CA65()                                                      \
  do {                                                                                 \
    if (!corvedit::testing::Ca65Available())                                           \
      GTEST_SKIP() << "ca65 and ld65 (package cc65) were not found by the build"; \
  } while (0)

// The link configuration Ca65Run uses unless given one: one CODE segment at $8000, no fill.
inline constexpr const char* kCa65FlatConfig =
    "MEMORY { ROM: start = $8000, size = $10000, file = %O, fill = no; }\n"
    "SEGMENTS { CODE: load = ROM, type = ro; }\n";

// One assembly: the source is written to a fresh folder, assembled with ca65 and linked with
// ld65 (by default into one flat image whose code starts at $8000, without fill; a config may
// write further files into the folder, see File()). The folder goes with the object unless a
// tool failed or Keep() was called, so that it can be looked at.
class Ca65Run {
 public:
  // `ca65Options` and `ld65Options` go on the tools' command lines (-g; -Ln labels.txt), run
  // in the folder.
  explicit Ca65Run(const std::string& source, const std::string& linkConfig = kCa65FlatConfig,
                   const std::string& ca65Options = "", const std::string& ld65Options = "") {
    namespace fs = std::filesystem;
    m_dir = fs::temp_directory_path() / ("corvo_ca65_" + std::to_string(std::random_device{}()));
    fs::create_directories(m_dir);
    std::ofstream(m_dir / "source.s") << source;
    std::ofstream(m_dir / "link.cfg") << linkConfig;
#if defined(CORVO_CA65) && defined(CORVO_LD65)
    // Each tool has a deadline (coreutils' timeout kills it after 60 s): a tool that hangs
    // fails the run instead of stalling it.
    const std::string at = "cd '" + m_dir.string() + "' && timeout -s KILL 60 ";
    m_ok = std::system((at + CORVO_CA65 " " + ca65Options + " -o source.o source.s >tools.log 2>&1").c_str()) == 0 &&
           std::system((at + CORVO_LD65 " -C link.cfg " + ld65Options + " -o image.bin source.o >>tools.log 2>&1")
                           .c_str()) == 0;
#else
    (void)ca65Options;
    (void)ld65Options;
#endif
    if (m_ok) {
      std::ifstream in(m_dir / "image.bin", std::ios::binary);
      m_image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      std::ifstream log(m_dir / "tools.log");
      std::stringstream text;
      text << log.rdbuf();
      m_error = "ca65 or ld65 failed in " + m_dir.string() + ":\n" + text.str();
      m_keep = true;
    }
  }

  Ca65Run(const Ca65Run&) = delete;
  Ca65Run& operator=(const Ca65Run&) = delete;

  ~Ca65Run() {
    std::error_code ignored;
    if (!m_keep) std::filesystem::remove_all(m_dir, ignored);
  }

  bool Ok() const { return m_ok; }
  const std::vector<uint8_t>& Image() const { return m_image; }
  const std::string& Error() const { return m_error; }
  const std::filesystem::path& Folder() const { return m_dir; }
  // The bytes of another file the link wrote into the folder.
  std::vector<uint8_t> File(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Keep() { m_keep = true; }

 private:
  std::filesystem::path m_dir;
  bool m_ok = false;
  bool m_keep = false;
  std::vector<uint8_t> m_image;
  std::string m_error;
};

}  // namespace corvedit::testing
