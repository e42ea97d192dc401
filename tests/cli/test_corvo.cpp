// corvo run as a process on ROM and project files made here and on the demo ROM: the exact
// output of each subcommand, its messages on standard error and its exit code, and `dis -o`
// compared byte for byte with the editor's code dump of the same stretch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/width_analysis.h"
#include "ca65.h"
#include "corvo.h"
#include "devices.h"
#include "dump/dump.h"
#include "dump/source_export.h"
#include "engine_state.h"
#include "fake_host.h"
#include "project/project.h"
#include "project/rom_loader.h"
#include "rom_builder.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;
using testing::HeaderFields;
using testing::PutHeader;
using testing::ReadFile;
using testing::WriteFile;

// Runs the built corvo program as a child process, with standard input empty and standard output
// and error caught in files of a per-test folder. It compares the exact output, messages and exit
// status with tables of expected results. CorvoTest resets the engine and writes a small LoROM
// image before each test; MadeProject puts labels and width notes into the engine, writes them as
// a project and clears them again. The dump cases also run the editor's DumpCode in this process
// on the same files and compare the two listings byte for byte.
const std::string kDemoRom = CORVO_DEMO_DIR "/demo.smc";
const std::string kDemoProject = CORVO_DEMO_DIR "/demo.cvj";

// code stays -1 when corvo was killed at the deadline or ended by a signal.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Reads the capture or output file through ReadFile and keeps its bytes exactly, \r included.
std::string Slurp(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// How a table row shows in test names: its arguments, printable ASCII only.
std::string Shown(const std::vector<std::string>& args) {
  // Spaces and bytes outside printable ASCII become '_', so "LDA #$12" shows as LDA_#$12 and a
  // three-byte UTF-8 character as ___. An empty argument adds only its separating space; no
  // arguments at all give "(none)".
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += ' ';
    for (char c : arg) text += (c > ' ' && c < 0x7F) ? c : '_';
  }
  return text.empty() ? "(none)" : text;
}

// How long one run of corvo may take: every run here takes well under a second, so a run
// that is still going then hangs, and is killed.
constexpr auto kDeadline = std::chrono::seconds(30);

// Runs corvo with `args`, standard input empty, standard output and error caught in files.
// `fileSizeLimit`, when not 0, caps the size of every file corvo writes (writes past it fail
// as on a full disk).
Result Corvo(const fs::path& dir, const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
  const fs::path out = dir / "stdout";
  const fs::path err = dir / "stderr";
  const pid_t child = fork();
  if (child == 0) {
    // The limit is set in the child before execv, so it binds corvo and never the test process.
    if (fileSizeLimit != 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
      rlimit limit{};
      limit.rlim_cur = limit.rlim_max = fileSizeLimit;
      // Status 125 marks a failed setrlimit, 126 a failed redirection and 127 a failed execv; each
      // shows up as the result code.
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(CORVO_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(CORVO_PROGRAM, argv.data());
    _exit(127);
  }
  Result result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  pid_t waited = 0;
  // Polls every 2 ms. waited stays 0 when the deadline passes, and waitpid failing also ends the
  // loop; in both cases code stays -1.
  while (child > 0 && (waited = waitpid(child, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      // ADD_FAILURE marks the test failed but lets it go on, so the outputs written before the
      // kill are still read.
      ADD_FAILURE() << "corvo " << Shown(args) << " did not end within " << kDeadline.count() << " s; killed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (waited == child && WIFEXITED(status)) result.code = WEXITSTATUS(status);
  result.out = Slurp(out);
  result.err = Slurp(err);
  return result;
}


// A listing line as the dump writes it: address column, bytes, instruction.
std::string Line(const std::string& address, const std::string& bytes, const std::string& instruction) {
  // A four-byte instruction fills the bytes column with 8 hex digits and gets two tabs; shorter
  // ones get three. For example, Line("008000", "78", "SEI") gives "008000:\t\t78\t\t\tSEI\n". The
  // address column may also hold a label name.
  return address + ":\t\t" + bytes + (bytes.size() == 8 ? "\t\t" : "\t\t\t") + instruction + "\n";
}

// The ROM made here: 64 KiB of zeros, LoROM, a valid header with the builder's fields, and
// at offset 0 (SNES 008000):
//   SEI; CLC; XCE; REP #$30; LDA #$1234; JSR $9000; JMP $800B (to itself)
// with the subroutine INX; RTS at offset 0x1000 (009000). Search fodder: "Hello" at 0x2000,
// "hello" at 0x3000, A9 34 12 again at 0x4000, 7A 7A 7A at 0x5000, and on the last two bytes
// AD 5B, an LDA absolute cut off by the end.
std::vector<uint8_t> MadeRom(const HeaderFields& fields = {}) {
  // 64 KiB is two LoROM banks, so offset 0x4000 reads as 00C000 and offset 0xFFFE as 01FFFE in the
  // find results.
  std::vector<uint8_t> rom(0x10000, 0);
  PutHeader(rom, 0x7FC0, fields);
  const auto put = [&rom](size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) rom[at++] = b;
  };
  // JMP $800B sits at offset 0x0B, itself, so a followed listing ends by repeating it.
  put(0, {0x78, 0x18, 0xFB, 0xC2, 0x30, 0xA9, 0x34, 0x12, 0x20, 0x00, 0x90, 0x4C, 0x0B, 0x80});
  put(0x1000, {0xE8, 0x60});
  put(0x2000, {'H', 'e', 'l', 'l', 'o'});
  put(0x3000, {'h', 'e', 'l', 'l', 'o'});
  put(0x4000, {0xA9, 0x34, 0x12});
  put(0x5000, {0x7A, 0x7A, 0x7A});
  // An absolute LDA needs three bytes, and only two remain here.
  put(0xFFFE, {0xAD, 0x5B});
  return rom;
}

class CorvoTest : public ::testing::Test {
 protected:
  // The engine is reset because MadeProject and the dump cases use it in this process. The folder
  // name joins the process id and the test name, and is emptied first, so a run killed earlier
  // leaves nothing behind.
  void SetUp() override {
    testing::ResetEngineState();
    dir = fs::temp_directory_path() /
          ("corvo_cli_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    rom = (dir / "made.smc").string();
    WriteFile(rom, MadeRom());
  }
  void TearDown() override {
    testing::ResetEngineState();
    fs::remove_all(dir);
  }

  // Every run shares the test's folder, so its stdout and stderr captures are overwritten each
  // time.
  Result Run(const std::vector<std::string>& args) { return Corvo(dir, args); }

  // A project for the made ROM with a label of each kind, a long label whose name is not
  // ASCII, and two width notes.
  std::string MadeProject() {
    // Cleared first, so the project holds only the entries added here.
    ClearLabelsAndNotes();
    AddDPLabel("zp", 0x10);
    AddABLabel("Sub", 0x9000);
    AddLGLabel("Start", 0x008000);
    // The name holds the single byte 0xF1. The labels listing shows it as the UTF-8 bytes C3 B1,
    // and asm accepts that UTF-8 form back.
    AddLGLabel("Ma\xF1" "ana", 0x7E0000);
    // Notes at offsets 5 and 0x1000, listed as `note 000005 0 1` and `note 001000 1 0`.
    AddFlagChange(5, 0, 1);
    AddFlagChange(0x1000, 1, 0);
    const std::string path = (dir / "made.cvj").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(file && WriteProjectFile(file, rom));
    if (file) std::fclose(file);
    // Cleared again, so the in-process engine holds no labels when a test later compares its own
    // output with corvo's.
    ClearLabelsAndNotes();
    return path;
  }

  fs::path dir;
  std::string rom;
};

// ---- Help and usage ----

TEST_F(CorvoTest, HelpForTheWholeAndEachSubcommand) {
  // Each subcommand must appear in the overall help as "  NAME ", and answer its own --help with a
  // Usage line, status 0 and an empty standard error.
  const Result whole = Run({"--help"});
  EXPECT_EQ(whole.code, 0);
  EXPECT_EQ(whole.err, "");
  for (const char* sub : {"info", "dis", "find", "asm", "labels", "analyze", "export"}) {
    EXPECT_NE(whole.out.find(std::string("  ") + sub + " "), std::string::npos) << sub;
    const Result one = Run({sub, "--help"});
    EXPECT_EQ(one.code, 0) << sub;
    EXPECT_NE(one.out.find(std::string("Usage: corvo ") + sub + " [OPTIONS]"), std::string::npos) << one.out;
    EXPECT_EQ(one.err, "") << sub;
  }
  EXPECT_NE(Run({"dis", "--help"}).out.find("--follow"), std::string::npos);
  EXPECT_NE(Run({"find", "-h"}).out.find("--asm LINE"), std::string::npos);
}

struct UsageCase {
  std::vector<std::string> args;
  const char* message;  // the first line on standard error
};

// Makes gtest print a failing row as its arguments instead of raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << Shown(c.args); }

class CorvoUsage : public CorvoTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CorvoUsage, IsRefusedWithExitCode2) {
  std::vector<std::string> args;
  // "ROM" stands for the path made in SetUp, which the table cannot know.
  for (const std::string& arg : GetParam().args) args.push_back(arg == "ROM" ? rom : arg);
  const Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  // Only the first line of standard error is compared; any lines after it are free.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().message);
}

// Note that a branch without --at takes its operand as a raw displacement, so BNE $8012 does not
// fit. At 8000, BNE $8100 is refused because 0x8100 - 0x8002 = 254 is out of the branch's range.
INSTANTIATE_TEST_SUITE_P(
    Table, CorvoUsage,
    ::testing::Values(
        UsageCase{{}, "corvo: A subcommand is required"},
        UsageCase{{"disassemble", "ROM"}, "corvo: 'disassemble' is not a subcommand"},
        UsageCase{{"info", "--bogus", "ROM"}, "corvo: The following argument was not expected: --bogus"},
        UsageCase{{"info"}, "corvo: ROM is required"},
        UsageCase{{"info", "ROM", "again"}, "corvo: The following argument was not expected: again"},
        UsageCase{{"dis", "ROM", "--start", "zz"},
                  "corvo: dis: --start: 'zz' is not a hexadecimal SNES address (1 to 6 digits)"},
        UsageCase{{"dis", "ROM", "--start", "$8000"},
                  "corvo: dis: --start: '$8000' is not a hexadecimal SNES address (1 to 6 digits)"},
        UsageCase{{"dis", "ROM", "--start", "1008000"},
                  "corvo: dis: --start: '1008000' is not a hexadecimal SNES address (1 to 6 digits)"},
        UsageCase{{"dis", "ROM", "--offset", "0x10"},
                  "corvo: dis: --offset: '0x10' is not a hexadecimal file offset (1 to 8 digits)"},
        UsageCase{{"dis", "ROM", "--lines", "ten"}, "corvo: dis: --lines: 'ten' is not a decimal line count"},
        UsageCase{{"dis", "ROM", "--lines", "1234567890"},
                  "corvo: dis: --lines: '1234567890' is not a decimal line count"},
        UsageCase{{"dis", "ROM", "--start", "8000", "--offset", "0"}, "corvo: --start excludes --offset"},
        UsageCase{{"dis", "ROM", "--crlf", "--lf"}, "corvo: --crlf excludes --lf"},
        UsageCase{{"find", "ROM"}, "corvo: Exactly 1 option from [--hex,--text,--asm] is required"},
        UsageCase{{"find", "ROM", "--hex", "A9", "--text", "a"},
                  "corvo: Exactly 1 option from [--hex,--text,--asm] is required and 2 were given"},
        UsageCase{{"find", "ROM", "--hex", "A9", "--from", "-1"},
                  "corvo: find: --from: '-1' is not a hexadecimal file offset (1 to 8 digits)"},
        UsageCase{{"find", "ROM", "--hex", "A"}, "corvo: find: Hexidecimal string must have an even length."},
        UsageCase{{"find", "ROM", "--hex", "G0"}, "corvo: find: Invalid hex character typed."},
        UsageCase{{"find", "ROM", "--hex", ""}, "corvo: argument 4 is empty"},
        // The argument library would loop for ever on an empty argument before an option.
        UsageCase{{"find", "ROM", "", "-u"}, "corvo: argument 3 is empty"},
        UsageCase{{"dis", "", "-o", "x"}, "corvo: argument 2 is empty"},
        UsageCase{{"find", "ROM", "--text", "seventeen chars!!"},
                  "corvo: find: the pattern is longer than the 16 characters Find takes"},
        UsageCase{{"find", "ROM", "--text", "\xE2\x88\x9E"},
                  "corvo: find: the pattern holds a character Windows-1252 has no code for"},
        UsageCase{{"find", "ROM", "--asm", "LDA ("}, "corvo: find: Invalid instruction."},
        UsageCase{{"asm"}, "corvo: LINE is required"},
        UsageCase{{"analyze", "ROM"}, "corvo: --output is required"},
        UsageCase{{"analyze", "-o", "out.cvj"}, "corvo: ROM is required"},
        UsageCase{{"asm", "LDA $xyz"}, "corvo: asm: cannot assemble 'LDA $xyz'"},
        UsageCase{{"asm", "JMP $Nowhere"}, "corvo: asm: cannot assemble 'JMP $Nowhere'"},
        UsageCase{{"asm", "BNE $8012"}, "corvo: asm: cannot assemble 'BNE $8012'"},
        UsageCase{{"asm", "--at", "8000", "BNE $8100"}, "corvo: asm: cannot assemble 'BNE $8100'"},
        UsageCase{{"asm", "--at", "1000000", "NOP"},
                  "corvo: asm: --at: '1000000' is not a hexadecimal SNES address (1 to 6 digits)"},
        UsageCase{{"asm", "--at", "$8000", "NOP"},
                  "corvo: asm: --at: '$8000' is not a hexadecimal SNES address (1 to 6 digits)"},
        UsageCase{{"labels"}, "corvo: PROJECT is required"},
        UsageCase{{"export", "ROM"}, "corvo: --output is required"},
        UsageCase{{"export", "-o", "src"}, "corvo: ROM is required"}));

// ---- Files that cannot be read ----

struct FileCase {
  const char* name;
  std::vector<std::string> args;  // FILE stands for the file of the case
  bool project;                   // the file stands where a project is expected
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class CorvoFiles : public CorvoTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  // FILE becomes the case's file and ROM the made image; the other arguments are passed as they
  // are.
  Result RunWith(const std::string& file) {
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) args.push_back(arg == "FILE" ? file : arg == "ROM" ? rom : arg);
    return Run(args);
  }
};

// A missing path and a folder give the system's error text. Where a project is expected, an empty
// file, a text file and even the ROM are all "not a valid project file"; where a ROM is expected
// only the empty file has its own message. Each case exits with status 2 and writes nothing to
// standard output.
TEST_P(CorvoFiles, MissingDirectoryEmptyOrForeignFileIsAnError) {
  const std::string missing = (dir / "missing").string();
  const std::string folder = (dir / "folder").string();
  const std::string empty = (dir / "empty").string();
  const std::string text = (dir / "notes.txt").string();
  fs::create_directories(folder);
  WriteFile(empty, {});
  WriteFile(text, std::vector<uint8_t>(400, 'x'));

  struct Expected {
    std::string file;
    std::string message;
  };
  std::vector<Expected> cases = {{missing, "No such file or directory"}, {folder, "Is a directory"}};
  if (GetParam().project) {
    cases.push_back({empty, "not a valid project file"});
    cases.push_back({text, "not a valid project file"});
    cases.push_back({rom, "not a valid project file"});
  } else {
    cases.push_back({empty, "The ROM file is empty."});
  }
  for (const Expected& c : cases) {
    const Result r = RunWith(c.file);
    EXPECT_EQ(r.code, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, "corvo: " + c.file + ": " + c.message + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorvoFiles,
    ::testing::Values(FileCase{"info", {"info", "FILE"}, false}, FileCase{"dis", {"dis", "FILE"}, false},
                      FileCase{"find", {"find", "FILE", "--hex", "A9"}, false},
                      FileCase{"disProject", {"dis", "ROM", "--project", "FILE"}, true},
                      FileCase{"asmProject", {"asm", "-p", "FILE", "CLC"}, true},
                      FileCase{"labels", {"labels", "FILE"}, true},
                      FileCase{"analyze", {"analyze", "FILE", "-o", "never-written.cvj"}, false},
                      FileCase{"analyzeProject", {"analyze", "ROM", "-p", "FILE", "-o", "never-written.cvj"}, true},
                      FileCase{"export", {"export", "FILE", "-o", "never-written"}, false},
                      FileCase{"exportProject", {"export", "ROM", "-p", "FILE", "-o", "never-written"}, true}));

// ---- info ----

TEST_F(CorvoTest, InfoShowsTheHeaderAsKeyValueLines) {
  // The expected checksum and complement add up to 0x1234 + 0xEDCB = 0xFFFF.
  const Result r = Run({"info", rom});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "title: CORVEDIT TEST ROM   \n"
            "mapping: LoROM\n"
            "fastrom: no\n"
            "map_mode: 20\n"
            "type: ROM + SRAM\n"
            "rom_size: 2 MB\n"
            "ram_size: 64 KBits\n"
            "country: America\n"
            "checksum: 1234\n"
            "complement: EDCB\n"
            "checksum_ok: yes\n"
            "reset: 8000\n"
            "nmi: 8123\n"
            "copier_header: no\n"
            "file_size: 65536\n");
}

// A HiROM FastROM image behind a copier header, with a title that is not ASCII and one that
// needs escaping in JSON.
TEST_F(CorvoTest, InfoJsonOfAHiRomBehindACopierHeader) {
  // A 512-byte copier header followed by 128 KiB; file_size shows 131072, the image without the
  // copier. The LoROM spots with and without the copier (0x7FC0, 0x81C0) and the HiROM spot
  // without it (0xFFC0) get checksum 0 and complement 0, which do not add up to 0xFFFF. The header
  // is placed at 0x101C0, which is 0xFFC0 plus the copier.
  std::vector<uint8_t> file = testing::PatternFile(0x20200);
  for (size_t at : {0x7FC0, 0x81C0, 0xFFC0}) {
    testing::PutWord(file, at + 0x1C, 0);
    testing::PutWord(file, at + 0x1E, 0);
  }
  PutHeader(file, 0x101C0,
            {.title = "CAF\xC9 \"Q\"\\\x01           ", .mapMode = 0x31, .type = 9, .romSize = 12, .ramSize = 6,
             .country = 0, .checksum = 0x0000, .complement = 0xFFFF, .nmi = 0x00AB, .reset = 0xFF00});
  const std::string hirom = (dir / "hirom.sfc").string();
  WriteFile(hirom, file);

  // The JSON output gives numbers in decimal, so nmi 0x00AB reads 171 and reset 0xFF00 reads
  // 65280. The title byte C9 comes out as UTF-8 C3 89, and the quote, the backslash and the
  // control byte are escaped.
  const Result r = Run({"info", "--json", hirom});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\n"
            "  \"title\": \"CAF\xC3\x89 \\\"Q\\\"\\\\\\u0001          \",\n"
            "  \"mapping\": \"HiROM\",\n"
            "  \"fastrom\": true,\n"
            "  \"map_mode\": 49,\n"
            "  \"type\": \"Unknown\",\n"
            "  \"rom_size\": \"32 MB\",\n"
            "  \"ram_size\": \"Unknown\",\n"
            "  \"country\": \"Japan\",\n"
            "  \"checksum\": 0,\n"
            "  \"complement\": 65535,\n"
            "  \"checksum_ok\": true,\n"
            "  \"reset\": 65280,\n"
            "  \"nmi\": 171,\n"
            "  \"copier_header\": true,\n"
            "  \"file_size\": 131072\n"
            "}\n");
}

TEST_F(CorvoTest, BadChecksumIsReadAnywayWithAWarning) {
  // Checksum and complement are both 0x1234, adding up to 0x2468 rather than 0xFFFF.
  std::vector<uint8_t> file = MadeRom({.checksum = 0x1234, .complement = 0x1234});
  WriteFile(rom, file);
  const Result r = Run({"info", rom});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "corvo: " + rom + ": warning: Bad Checksum. Continue anyways? yes\n");
  // As the editor reads it: LoROM without a copier header. The header record is then the
  // last position tried, which lies past this file's end and reads as zeros, so the map
  // mode is 00, which the loader's formula turns into a FastROM setting.
  EXPECT_EQ(r.out,
            "title: \n"
            "mapping: LoROM\n"
            "fastrom: yes\n"
            "map_mode: 00\n"
            "type: ROM\n"
            "rom_size: Unknown\n"
            "ram_size: 0 KBits\n"
            "country: Japan\n"
            "checksum: 0000\n"
            "complement: 0000\n"
            "checksum_ok: no\n"
            "reset: 0000\n"
            "nmi: 0000\n"
            "copier_header: no\n"
            "file_size: 65536\n");

  // The other subcommands read it the same way: the listing's addresses are in bank 80.
  const Result dis = Run({"dis", rom, "--start", "808000", "--lines", "1"});
  // dis gives the same warning as info, word for word.
  EXPECT_EQ(dis.code, 0);
  EXPECT_EQ(dis.out, Line("808000", "78", "SEI"));
  EXPECT_EQ(dis.err, r.err);
}

// ---- dis ----

TEST_F(CorvoTest, DisFromTheResetVectorStraightAndFollowing) {
  // With no start given, the listing begins at the reset vector, 8000.
  Result r = Run({"dis", rom, "--lines", "7"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Line("008000", "78", "SEI") + Line("008001", "18", "CLC") + Line("008002", "FB", "XCE") +
                       Line("008003", "C230", "REP #$30") + Line("008005", "A93412", "LDA #$1234") +
                       Line("008008", "200090", "JSR $9000") + Line("00800B", "4C0B80", "JMP $800B"));

  // Following the JSR at 8008 lists the routine at 9000 up to its RTS, then goes on after the
  // call. The JMP to itself is listed once more, making up the 10 lines.
  r = Run({"dis", rom, "-n", "10", "--follow"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Line("008000", "78", "SEI") + Line("008001", "18", "CLC") + Line("008002", "FB", "XCE") +
                       Line("008003", "C230", "REP #$30") + Line("008005", "A93412", "LDA #$1234") +
                       Line("008008", "200090", "JSR $9000") + Line("009000", "E8", "INX") +
                       Line("009001", "60", "RTS") + Line("00800B", "4C0B80", "JMP $800B") +
                       Line("00800B", "4C0B80", "JMP $800B"));
}

TEST_F(CorvoTest, DisFromAnAddressOrAnOffsetWithTheChosenLineEnd) {
  // The widths start at 8 bits: without the REP before it, LDA takes one operand byte.
  const std::string lda = "008005:\t\tA934\t\t\tLDA #$34";
  // Bank 80, offset 5 and 8005 all name the same byte. Standard output ends lines with \n unless
  // --crlf is given.
  EXPECT_EQ(Run({"dis", rom, "--start", "8005", "-n", "1"}).out, lda + "\n");
  EXPECT_EQ(Run({"dis", rom, "--start", "808005", "-n", "1", "--crlf"}).out, lda + "\r\n");
  EXPECT_EQ(Run({"dis", rom, "--offset", "5", "-n", "1", "--lf"}).out, lda + "\n");
  EXPECT_EQ(Run({"dis", rom, "--offset", "1000", "-n", "2"}).out, Line("009000", "E8", "INX") + Line("009001", "60", "RTS"));
  // Zero lines gives no output at all.
  EXPECT_EQ(Run({"dis", rom, "--lines", "0"}).out, "");
}

// A label takes the place of the address, padded to the six-character column, so Start shows as
// "Start :"; the JSR operand 9000 shows as Sub.
TEST_F(CorvoTest, DisWithAProjectNamesAddressesAndOperandsAndFollowsItsNotes) {
  const std::string project = MadeProject();
  const Result r = Run({"dis", rom, "--project", project, "--lines", "6"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // The note at offset 5 (A 16 bits, X 8 bits) makes LDA three bytes long even without the REP.
  EXPECT_EQ(r.out, Line("Start ", "78", "SEI") + Line("008001", "18", "CLC") + Line("008002", "FB", "XCE") +
                       Line("008003", "C230", "REP #$30") + Line("008005", "A93412", "LDA #$1234") +
                       Line("008008", "200090", "JSR $Sub"));
  EXPECT_EQ(Run({"dis", rom, "-p", project, "--offset", "5", "-n", "1"}).out,
            Line("008005", "A93412", "LDA #$1234"));
}

TEST_F(CorvoTest, DisPastTheEndOfTheImageStopsWithAWarning) {
  // The LDA at 0xFFFE lacks its third byte, so its operand shows as "?". The warning counts 1 of
  // the 5 lines asked for.
  const Result r = Run({"dis", rom, "--offset", "FFFE", "--lines", "5"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Line("01FFFE", "AD5B", "LDA ?"));
  EXPECT_EQ(r.err, "corvo: " + rom + ": warning: the end of the ROM image was reached after 1 of 5 lines\n");
}

TEST_F(CorvoTest, DisNeverWritesOverTheRomOrTheProject) {
  const std::string project = MadeProject();
  const std::vector<uint8_t> romBytes = ReadFile(rom);
  const std::vector<uint8_t> projectBytes = ReadFile(project);
  // A link to the ROM must be refused too, so the check cannot be fooled by a second name.
  fs::create_symlink(rom, dir / "link.smc");
  for (const std::string& output : {rom, project, (dir / "link.smc").string()}) {
    const Result r = Run({"dis", rom, "-p", project, "-o", output});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "corvo: " + output + ": is the ROM or project file read; the listing is not written over it\n");
  }
  EXPECT_EQ(ReadFile(rom), romBytes);
  EXPECT_EQ(ReadFile(project), projectBytes);

  // A path in a folder that does not exist fails when the file is created, with exit status 2.
  const Result r = Run({"dis", rom, "-o", (dir / "no-such-folder" / "out.txt").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "corvo: " + (dir / "no-such-folder" / "out.txt").string() +
                       ": cannot create the file: No such file or directory\n");
}

// `dis -o` against DumpCode, the editor's dump, run here on the same files with the same
// start, count and Follow Jumps.
struct DumpCase {
  const char* name;
  bool demo;
  bool project;
  std::vector<std::string> options;
  DumpRequest request;  // start 0 with no offset: the reset vector
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class CorvoDump : public CorvoTest, public ::testing::WithParamInterface<DumpCase> {};

// corvo writes its listing first. The same files then go through the editor's path in this
// process, and both listings must match byte for byte.
TEST_P(CorvoDump, OutputFileIsByteIdenticalToTheEditorsDump) {
  const DumpCase& c = GetParam();
  const std::string romPath = c.demo ? kDemoRom : rom;
  const std::string projectPath = !c.project ? "" : c.demo ? kDemoProject : MadeProject();
  const std::string cli = (dir / "cli.txt").string();
  std::vector<std::string> args = {"dis", romPath, "-o", cli};
  if (c.project) args.insert(args.end(), {"--project", projectPath});
  args.insert(args.end(), c.options.begin(), c.options.end());
  const Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");

  // The editor: Open Project reads the labels, LoadRom the ROM; the widths are the engine's first.
  testing::ResetEngineState();
  if (c.project) {
    std::FILE* file = std::fopen(projectPath.c_str(), "rb");
    std::string ignored;
    // Reading the project fills the engine's labels and notes, as Open Project does; the ROM path
    // stored in it is not used here.
    ASSERT_TRUE(file && ReadProjectFile(file, &ignored));
    std::fclose(file);
  }
  Rom loaded;
  testing::FakeHost host;
  ASSERT_EQ(LoadRomBytes(loaded, host, Owner::Frame, ReadFile(romPath), false), 0);
  DumpRequest request = c.request;
  // Start 0 with no offset stands for the reset vector, read from the loaded header as corvo does.
  if (request.start == 0 && !request.offset) request.start = HeaderWord(loaded.RomHeader, kHeaderReset);
  const std::string editor = (dir / "editor.txt").string();
  ASSERT_EQ(DumpCode(loaded, editor, request).status, DumpStatus::Written);

  const std::vector<uint8_t> expected = ReadFile(editor);
  // A non-empty dump makes sure two empty files never pass as equal.
  ASSERT_GT(expected.size(), 0u);
  EXPECT_EQ(ReadFile(cli), expected);
}

// The request fields go in the order start, lines, follow, offset, matching each row's options:
// for example, --start 18000 is 0x018000 and --offset 1000 is the fourth field, 0x1000.
INSTANTIATE_TEST_SUITE_P(
    Table, CorvoDump,
    ::testing::Values(DumpCase{"DemoFromReset", true, false, {"--lines", "60"}, {0, 60, false}},
                      DumpCase{"DemoFollowingWithProject", true, true, {"-n", "300", "--follow"}, {0, 300, true}},
                      DumpCase{"DemoFarCode", true, true, {"--start", "18000", "-n", "40", "-f"}, {0x018000, 40, true}},
                      DumpCase{"MadeWithProject", false, true, {"--start", "008000", "--lines", "9", "--follow"},
                               {0x008000, 9, true}},
                      DumpCase{"MadeFromAnOffset", false, false, {"--offset", "1000", "--lines", "2"},
                               {0, 2, false, 0x1000}}));

// A listing file ends lines with \r\n by default, unlike standard output, which uses \n; --lf
// changes the file to \n.
TEST_F(CorvoTest, DisOutputFileEndsLinesWithCrLfUnlessLfIsAsked) {
  const std::string file = (dir / "out.txt").string();
  ASSERT_EQ(Run({"dis", rom, "-n", "2", "-o", file}).code, 0);
  EXPECT_EQ(Slurp(file), "008000:\t\t78\t\t\tSEI\r\n008001:\t\t18\t\t\tCLC\r\n");
  ASSERT_EQ(Run({"dis", rom, "-n", "2", "-o", file, "--lf"}).code, 0);
  EXPECT_EQ(Slurp(file), "008000:\t\t78\t\t\tSEI\n008001:\t\t18\t\t\tCLC\n");
}

// After REP #$38 the index registers are 16 bits, so LDX takes two operand bytes.
TEST_F(CorvoTest, DisOnTheDemoRomStartsAtItsResetVector) {
  const Result r = Run({"dis", kDemoRom, "-n", "5"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Line("008000", "78", "SEI") + Line("008001", "18", "CLC") + Line("008002", "FB", "XCE") +
                       Line("008003", "C238", "REP #$38") + Line("008005", "A2FF1F", "LDX #$1FFF"));
}

// ---- find ----

struct FindCase {
  std::vector<std::string> options;
  int code;
  std::string out;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << Shown(c.options); }

class CorvoFind : public CorvoTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(CorvoFind, PrintsOffsetAndAddressOfEachMatch) {
  std::vector<std::string> args = {"find", rom};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const Result r = Run(args);
  EXPECT_EQ(r.code, GetParam().code);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
}

// Each match is printed as its file offset, then its LoROM address: 0x4000 is 00C000 and 0xFFFE is
// 01FFFE. Exit status 1 means no match. --from is inclusive: 5 finds 5, while 6 skips ahead to
// 4000. --up searches backwards, and -u -a lists matches in falling order. 7A7A matches at both
// 5000 and 5001. AD5B00 would run past the end, so it is not found. --text is case sensitive, and
// --asm searches for the bytes the line assembles to.
INSTANTIATE_TEST_SUITE_P(
    Table, CorvoFind,
    ::testing::Values(FindCase{{"--hex", "A934"}, 0, "000005 008005\n"},
                      FindCase{{"--hex", "a93412", "--all"}, 0, "000005 008005\n004000 00C000\n"},
                      FindCase{{"--hex", "A934", "--up"}, 0, "004000 00C000\n"},
                      FindCase{{"--hex", "A934", "-u", "-a"}, 0, "004000 00C000\n000005 008005\n"},
                      FindCase{{"--hex", "A934", "--from", "6"}, 0, "004000 00C000\n"},
                      FindCase{{"--hex", "A934", "--from", "5"}, 0, "000005 008005\n"},
                      FindCase{{"--hex", "A934", "--from", "3FFF", "--up"}, 0, "000005 008005\n"},
                      FindCase{{"--hex", "A934", "--from", "4001"}, 1, ""},
                      FindCase{{"--hex", "7A7A", "--all"}, 0, "005000 00D000\n005001 00D001\n"},
                      FindCase{{"--hex", "AD5B"}, 0, "00FFFE 01FFFE\n"},
                      FindCase{{"--hex", "AD5B00"}, 1, ""},
                      // Up from nearer the end than the pattern: from where it last fits.
                      FindCase{{"--hex", "AD5B", "--from", "FFFF", "--up"}, 0, "00FFFE 01FFFE\n"},
                      FindCase{{"--text", "Hello"}, 0, "002000 00A000\n"},
                      FindCase{{"--text", "hello", "-a"}, 0, "003000 00B000\n"},
                      FindCase{{"--text", "HELLO"}, 1, ""},
                      FindCase{{"--asm", "LDA #$1234", "--all"}, 0, "000005 008005\n004000 00C000\n"},
                      FindCase{{"--asm", "jsr $9000"}, 0, "000008 008008\n"},
                      FindCase{{"--asm", "LDA #$12"}, 1, ""}));

TEST_F(CorvoTest, FindOnTheDemoRomFindsItsMessage) {
  const Result r = Run({"find", kDemoRom, "--text", "CORVEDIT DEMO"});
  EXPECT_EQ(r.code, 0);
  // The title lies at file offset 0x7FC0, which is SNES address 00FFC0.
  EXPECT_EQ(r.out, "007FC0 00FFC0\n");  // the title in the internal header
}

// ---- asm ----

struct AsmCase {
  std::string line;
  std::string bytes;
};

void PrintTo(const AsmCase& c, std::ostream* os) { *os << Shown({c.line}); }

class CorvoAsm : public CorvoTest, public ::testing::WithParamInterface<AsmCase> {};

TEST_P(CorvoAsm, PrintsTheBytesInHex) {
  const std::string project = MadeProject();
  // Every row runs with the made project, so zp, Sub, Start and the non-ASCII long label resolve.
  const Result r = Run({"asm", "--project", project, GetParam().line});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().bytes + "\n");
  EXPECT_EQ(r.err, "");
}

// Note these expectations: #1000 without '$' is decimal, 0x3E8, written E8 03. Calls and jumps to
// a long label take the long opcodes 22 and 5C. BRK carries a second byte. MVN writes its second
// operand first. A bare INC works on the accumulator, and BNE $FE is a raw displacement.
INSTANTIATE_TEST_SUITE_P(Table, CorvoAsm,
                         ::testing::Values(AsmCase{"CLC", "18"}, AsmCase{"lda #$12", "A9 12"},
                                           AsmCase{"LDA #$1234", "A9 34 12"}, AsmCase{"LDA $123456", "AF 56 34 12"},
                                           AsmCase{"LDA #1000", "A9 E8 03"}, AsmCase{"LDA ($12),Y", "B1 12"},
                                           AsmCase{"LDA $zp", "A5 10"}, AsmCase{"JSR $Sub", "20 00 90"},
                                           AsmCase{"JSR $Start", "22 00 80 00"},
                                           AsmCase{"JMP $Ma\xC3\xB1" "ana", "5C 00 00 7E"},
                                           AsmCase{"ASL A", "0A"}, AsmCase{"INC", "1A"},
                                           AsmCase{"JML $FEDCBA", "5C BA DC FE"}, AsmCase{"JSL $Start", "22 00 80 00"},
                                           AsmCase{"JML [$1234]", "DC 34 12"}, AsmCase{"BRK", "00 00"},
                                           AsmCase{"MVN #$12,#$34", "54 34 12"}, AsmCase{"MVN $12,$34", "54 34 12"},
                                           AsmCase{"LDA $12,X", "B5 12"}, AsmCase{"BNE $FE", "D0 FE"},
                                           AsmCase{"BRL $1234", "82 34 12"}));

// With --at the line reads as the line editor reads it over a listing line at that address:
// a branch may name its target, as the listing shows it, or the target's label.
TEST_F(CorvoTest, AsmAtAnAddressTakesBranchTargets) {
  const std::string project = MadeProject();
  // The targets count from the end of the instruction. BNE $8148 at 8140 gives 0x8148 - 0x8142 =
  // 6; bne $8100 gives -0x42, written BE. BRL $808003 at 808000 gives 0; PER $008100 at 8000 gives
  // 0x8100 - 0x8003 = 0xFD. BRA $Sub at 8FF0 gives 0x9000 - 0x8FF2 = 0x0E. Two digits on an 8-bit
  // branch, and four on BRL or PER, stay a raw displacement.
  const struct {
    std::vector<std::string> args;
    const char* bytes;
  } cases[] = {
      {{"asm", "--at", "8140", "BNE $8148"}, "D0 06\n"},
      {{"asm", "--at", "008140", "bne $8100"}, "D0 BE\n"},
      {{"asm", "--at", "8140", "BNE $FE"}, "D0 FE\n"},
      {{"asm", "--at", "808000", "BRL $808003"}, "82 00 00\n"},
      {{"asm", "--at", "808000", "BRL $1234"}, "82 34 12\n"},
      {{"asm", "--at", "8000", "PER $008100"}, "62 FD 00\n"},
      {{"asm", "--at", "8000", "PER $8100"}, "62 00 81\n"},  // four digits: the displacement
      {{"asm", "-p", project, "--at", "8FF0", "BRA $Sub"}, "80 0E\n"},
      {{"asm", "-p", project, "--at", "7FF0", "BRL $Start"}, "82 0D 00\n"},
      {{"asm", "--at", "8000", "LDA #$1234"}, "A9 34 12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.bytes);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CorvoTest, AsmWithoutTheProjectDoesNotKnowItsLabels) {
  // A name no table holds is refused, never read as digits.
  for (const char* line : {"JSR $Start", "LDA $zp", "LDA #zp"}) {
    // Each line must be refused with status 2 and nothing on standard output.
    const Result r = Run({"asm", line});
    EXPECT_EQ(r.code, 2) << line;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_EQ(r.err, "corvo: asm: cannot assemble '" + std::string(line) + "'\n");
  }
}

// ---- labels ----

TEST_F(CorvoTest, LabelsListsEveryLabelThenEveryNote) {
  // The labels come grouped by kind (dp, abs, then long), followed by the notes; the one-byte name
  // is shown in UTF-8.
  const Result r = Run({"labels", MadeProject()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "dp zp 10\n"
            "abs Sub 9000\n"
            "long Start 008000\n"
            "long Ma\xC3\xB1" "ana 7E0000\n"
            "note 000005 0 1\n"
            "note 001000 1 0\n");
}

TEST_F(CorvoTest, DemoProjectLabelsAgreeWithTheHeader) {
  const Result labels = Run({"labels", kDemoProject});
  const Result info = Run({"info", kDemoRom});
  ASSERT_EQ(labels.code, 0);
  ASSERT_EQ(info.code, 0);
  EXPECT_NE(labels.out.find("\nabs Reset 8000\n"), std::string::npos) << labels.out;
  EXPECT_NE(info.out.find("\nreset: 8000\n"), std::string::npos);
  const size_t nmi = labels.out.find("\nabs Nmi ");
  ASSERT_NE(nmi, std::string::npos);
  // Skipping the 9 characters of "\nabs Nmi " leaves the label's four hex digits, which must equal
  // the header's nmi.
  EXPECT_NE(info.out.find("\nnmi: " + labels.out.substr(nmi + 9, 4) + "\n"), std::string::npos) << info.out;
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "title: CORVEDIT DEMO       ");
  EXPECT_NE(info.out.find("\nchecksum_ok: yes\n"), std::string::npos);

  // A call to the project's long label assembles to its value, low byte first.
  const size_t farInit = labels.out.find("\nlong FarInit ");
  ASSERT_NE(farInit, std::string::npos);
  // Skipping the 14 characters of "\nlong FarInit " leaves the six hex digits, bank first. asm
  // writes them low byte first, so 018000 would give "22 00 80 01".
  const std::string value = labels.out.substr(farInit + 14, 6);
  EXPECT_EQ(Run({"asm", "-p", kDemoProject, "JSR $FarInit"}).out,
            "22 " + value.substr(4, 2) + " " + value.substr(2, 2) + " " + value.substr(0, 2) + "\n");
}

// ---- analyze ----

// A ROM whose reset code calls a routine with 16-bit registers that lies after zeros, where
// a listing would not know its widths:
//   008000: SEI; CLC; XCE; REP #$30; JSR $9000; STP
//   009000: LDA #$1234; RTS
class CorvoAnalyze : public CorvoTest {
 protected:
  // nmi is set to 0 and the reset code ends in STP (DB), so the analysis reaches only the reset
  // code and the routine it calls at 9000.
  void SetUp() override {
    CorvoTest::SetUp();
    HeaderFields fields;
    fields.nmi = 0;
    std::vector<uint8_t> bytes(0x10000, 0);
    PutHeader(bytes, 0x7FC0, fields);
    const uint8_t reset[] = {0x78, 0x18, 0xFB, 0xC2, 0x30, 0x20, 0x00, 0x90, 0xDB};
    std::copy(std::begin(reset), std::end(reset), bytes.begin());
    const uint8_t sub[] = {0xA9, 0x34, 0x12, 0x60};
    std::copy(std::begin(sub), std::end(sub), bytes.begin() + 0x1000);
    WriteFile(rom, bytes);
    out = (dir / "out.cvj").string();
  }

  // The project file `path`: its ROM path, and its labels and notes as `corvo labels` lists them.
  std::pair<std::string, std::string> Project(const std::string& path) {
    std::string romPath;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(file && ReadProjectFile(file, &romPath));
    if (file) std::fclose(file);
    ClearLabelsAndNotes();
    return {romPath, Run({"labels", path}).out};
  }

  std::string out;
};

TEST_F(CorvoAnalyze, WritesAProjectWithTheNotesAddedAndASummary) {
  const std::vector<uint8_t> romBytes = ReadFile(rom);
  const std::string report = (dir / "widths.tsv").string();
  const Result r = Run({"analyze", rom, "-o", out, "--report", report});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  // 8 instructions: six in the reset code and two in the routine. The one note is the routine's
  // entry.
  EXPECT_EQ(r.err, "corvo: " + rom + ": Instructions reached: 8; Width notes added: 1; Conflicts left alone: 0\n");
  const auto [romPath, labels] = Project(out);
  EXPECT_EQ(romPath, fs::absolute(rom).string());
  // The note at 001000 makes the routine decode with both widths at 16 bits, as the listings below
  // show.
  EXPECT_EQ(labels, "note 001000 0 0\n");
  EXPECT_EQ(Slurp(report),
            "offset\taddress\ta\tx\tconflict\n"
            "000000\t008000\t8\t8\t\n"
            "000001\t008001\t8\t8\t\n"
            "000002\t008002\t8\t8\t\n"
            "000003\t008003\t8\t8\t\n"
            "000005\t008005\t16\t16\t\n"
            "000008\t008008\t16\t16\t\n"
            "001000\t009000\t16\t16\t\n"
            "001003\t009003\t16\t16\t\n");
  EXPECT_EQ(ReadFile(rom), romBytes);

  // The listing with the new project decodes the routine with its widths.
  EXPECT_EQ(Run({"dis", rom, "-p", out, "--offset", "1000", "-n", "2"}).out,
            Line("009000", "A93412", "LDA #$1234") + Line("009003", "60", "RTS"));
  // Without the project, the routine's LDA is listed with an 8-bit immediate.
  EXPECT_EQ(Run({"dis", rom, "--offset", "1000", "-n", "1"}).out, Line("009000", "A934", "LDA #$34"));
}

TEST_F(CorvoAnalyze, KeepsTheInputProjectsLabelsAndNotesAndAddsItsOwnAfterThem) {
  ClearLabelsAndNotes();
  AddLGLabel("Start", 0x008000);
  AddABLabel("Sub", 0x9000);
  AddFlagChange(0x20, 1, 1);
  const std::string in = (dir / "in.cvj").string();
  std::FILE* file = std::fopen(in.c_str(), "wb");
  ASSERT_TRUE(file && WriteProjectFile(file, "elsewhere.smc"));
  std::fclose(file);
  ClearLabelsAndNotes();
  const std::vector<uint8_t> inBytes = ReadFile(in);

  const Result r = Run({"analyze", rom, "--project", in, "-o", out});
  EXPECT_EQ(r.code, 0) << r.err;
  const auto [romPath, labels] = Project(out);
  EXPECT_EQ(romPath, fs::absolute(rom).string());
  // The input's labels and its note at 0x20 come first and the new note after them. The ROM path
  // written is the ROM analysed, not the "elsewhere.smc" the input named.
  EXPECT_EQ(labels, "abs Sub 9000\nlong Start 008000\nnote 000020 1 1\nnote 001000 0 0\n");
  EXPECT_EQ(ReadFile(in), inBytes);
}

TEST_F(CorvoAnalyze, NeverWritesOverTheRomOrTheProjectItReads) {
  const std::string project = MadeProject();
  const std::vector<uint8_t> romBytes = ReadFile(rom);
  const std::vector<uint8_t> projectBytes = ReadFile(project);
  fs::create_symlink(rom, dir / "link.smc");
  for (const std::string& target : {rom, project, (dir / "link.smc").string()}) {
    for (const char* option : {"-o", "--report"}) {
      std::vector<std::string> args = {"analyze", rom, "-p", project, "-o", out};
      // For -o the target replaces args[5], the value after -o; for --report it is added at the
      // end while -o stays out.
      if (option == std::string("--report")) args.insert(args.end(), {"--report", target});
      else args[5] = target;
      const Result r = Run(args);
      EXPECT_EQ(r.code, 2) << option << " " << target;
      EXPECT_EQ(r.err, "corvo: " + target + ": is the ROM or project file read; it is not written over\n");
    }
  }
  EXPECT_EQ(ReadFile(rom), romBytes);
  EXPECT_EQ(ReadFile(project), projectBytes);
  // No refused case may create the project output.
  EXPECT_FALSE(fs::exists(out));

  const std::string missing = (dir / "no-such-folder" / "out.cvj").string();
  const Result r = Run({"analyze", rom, "-o", missing});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "corvo: " + missing + ": cannot write the file: No such file or directory\n");
}

TEST_F(CorvoTest, AnalyzeOnTheDemoRomListsItsFarRoutineRight) {
  const std::string out = (dir / "demo.cvj").string();
  const Result r = Run({"analyze", kDemoRom, "-p", kDemoProject, "-o", out});
  ASSERT_EQ(r.code, 0);
  // 88 instructions are reached from the demo's vectors and the project's labels.
  EXPECT_EQ(r.err, "corvo: " + kDemoRom + ": Instructions reached: 88; Width notes added: 1; Conflicts left alone: 0\n");
  // FarInit is called with A at 8 and X at 16 bits; a listing that starts there with 8-bit
  // registers takes LDX #$0000 for LDX #$00 and a BRK.
  const std::string head = Line("FarInit", "8B", "PHB") + Line("018001", "A97E", "LDA #$7E") +
                           Line("018003", "48", "PHA") + Line("018004", "AB", "PLB");
  EXPECT_EQ(Run({"dis", kDemoRom, "-p", kDemoProject, "--start", "018000", "-n", "6"}).out,
            head + Line("018005", "A200", "LDX #$00") + Line("018007", "00BF", "BRK #$BF"));
  EXPECT_EQ(Run({"dis", kDemoRom, "-p", out, "--start", "018000", "-n", "6"}).out,
            head + Line("018005", "A20000", "LDX #$0000") + Line("018008", "BFA98000", "LDA $Message,x"));
}

// ---- export ----

// Runs the build line at the top of an exported source in its folder, with a deadline.
bool BuildExported(const fs::path& folder, const std::string& source) {
#if defined(CORVO_CA65) && defined(CORVO_LD65)
  // The command runs from after "; Build: " to the end of that line.
  const std::string marker = "; Build: ";
  const size_t at = source.find(marker);
  if (at == std::string::npos) return false;
  const std::string command = source.substr(at + marker.size(), source.find('\n', at) - at - marker.size());
  const std::string tools = fs::path(CORVO_CA65).parent_path().string() + ":" + fs::path(CORVO_LD65).parent_path().string();
  // The tool folders come first on PATH, and timeout stops a build that hangs after 60 seconds;
  // any failure or timeout gives false.
  return std::system(("cd '" + folder.string() + "' && PATH='" + tools + "':\"$PATH\" timeout 60 sh -c '" + command +
                      "' >/dev/null 2>&1")
                         .c_str()) == 0;
#else
  (void)folder;
  (void)source;
  // Without ca65 and ld65 configured in the build, no build is tried.
  return false;
#endif
}

// A ROM file behind a 512-byte copier header: the source is that of the image alone, and it
// builds the image without the copier header.
TEST_F(CorvoTest, ExportLeavesTheCopierHeaderOut) {
  // 512 bytes of 0xAA come before the whole demo image.
  std::vector<uint8_t> file(512, 0xAA);
  const std::vector<uint8_t> image = ReadFile(kDemoRom);
  file.insert(file.end(), image.begin(), image.end());
  const fs::path rom = dir / "copier.smc";
  WriteFile(rom, file);
  const fs::path out = dir / "copier-src";
  const Result r = Run({"export", rom.string(), "-o", out.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Bytes as data: "), std::string::npos);
  EXPECT_NE(r.err.find(" of 262144\n"), std::string::npos) << "the copier header is not part of the image";
  if (!testing::Ca65Available()) GTEST_SKIP() << "ca65 and ld65 (package cc65) were not found by the build";
  ASSERT_TRUE(BuildExported(out, Slurp(out / "copier.s")));
  // The built image must equal the demo without the copier, while the input file stays as it was.
  EXPECT_EQ(ReadFile(out / "copier.sfc"), image);
  EXPECT_EQ(ReadFile(rom), file);
}

// The demo with its project: the files are what the editor's own export writes, the summary
// gives the figures, and the source builds the demo back.
TEST_F(CorvoTest, ExportWritesTheEditorsSourceOfTheDemo) {
  const fs::path out = dir / "demo-src";
  const Result r = Run({"export", kDemoRom, "-p", kDemoProject, "-o", out.string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "corvo: " + kDemoRom + ": Source written to " + out.string() +
                       ": demo.s (288 lines), demo.cfg (8 areas), Makefile (builds demo.sfc); Instructions: 88; "
                       "Bytes as data: 261971 of 262144\n");

  Rom demo;
  testing::FakeHost host;
  // The labels are read into the engine before ExportSource, so the in-process export sees the
  // same project that corvo was given.
  ASSERT_EQ(LoadRomBytes(demo, host, Owner::Frame, ReadFile(kDemoRom), true), 0);
  std::FILE* file = std::fopen(kDemoProject.c_str(), "rb");
  std::string romPath;
  ASSERT_TRUE(file && ReadProjectFile(file, &romPath));
  std::fclose(file);
  const SourceExport own = ExportSource(demo, AnalyzeWidths(demo), "demo");
  EXPECT_EQ(Slurp(out / "demo.s"), own.source);
  EXPECT_EQ(Slurp(out / "demo.cfg"), own.linkConfig);
  EXPECT_EQ(Slurp(out / "Makefile"), own.makefile);

  if (!testing::Ca65Available()) GTEST_SKIP() << "ca65 and ld65 (package cc65) were not found by the build";
  ASSERT_TRUE(BuildExported(out, own.source));
  EXPECT_EQ(ReadFile(out / "demo.sfc"), ReadFile(kDemoRom));
}

// An image of one byte (its header fails the checksum test: a warning; the map mode read from
// nothing gives FastROM) is one byte of data.
TEST_F(CorvoTest, ExportOfAnImageOfOneByte) {
  const std::string one = (dir / "one.smc").string();
  WriteFile(one, {0x5A});
  const fs::path out = dir / "one-src";
  const Result r = Run({"export", one, "-o", out.string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("Source written to " + out.string() +
                       ": one.s (21 lines), one.cfg (1 area), Makefile (builds one.sfc); Instructions: 0; "
                       "Bytes as data: 1 of 1\n"),
            std::string::npos)
      << r.err;
  // The single byte sits at 808000, since the map mode read from nothing makes the image FastROM.
  EXPECT_NE(Slurp(out / "one.s").find("        .byte $5A ; $808000\n"), std::string::npos);
  if (!testing::Ca65Available()) GTEST_SKIP() << "ca65 and ld65 (package cc65) were not found by the build";
  ASSERT_TRUE(BuildExported(out, Slurp(out / "one.s")));
  EXPECT_EQ(ReadFile(out / "one.sfc"), (std::vector<uint8_t>{0x5A}));
}

TEST_F(CorvoTest, ExportRefusesAnExistingFolderUnlessForced) {
  const fs::path out = dir / "src";
  fs::create_directories(out);
  WriteFile(out / "made.s", {'x'});
  const Result refused = Run({"export", rom, "-o", out.string()});
  EXPECT_EQ(refused.code, 2);
  // Without --force nothing is written: the existing made.s keeps its byte and no Makefile
  // appears.
  EXPECT_EQ(refused.err, "corvo: " + out.string() + ": exists; --force writes into it\n");
  EXPECT_EQ(ReadFile(out / "made.s"), (std::vector<uint8_t>{'x'}));
  EXPECT_FALSE(fs::exists(out / "Makefile"));

  const Result forced = Run({"export", rom, "-o", out.string(), "--force"});
  EXPECT_EQ(forced.code, 0) << forced.err;
  // With --force, made.s is replaced by the export, whose first build line names the ca65 and ld65
  // steps.
  EXPECT_NE(Slurp(out / "made.s").find("; Build: ca65 --cpu 65816 -o made.o made.s && ld65 -C made.cfg -o made.sfc made.o\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(out / "made.cfg") && fs::exists(out / "Makefile"));
}

// The ROM's own folder (also through a link), the ROM itself, and a folder where the build
// would write over the ROM are refused, --force or not; nothing is written.
TEST_F(CorvoTest, ExportNeverWritesOverTheRomOrIntoItsFolder) {
  const std::string project = MadeProject();
  const std::vector<uint8_t> romBytes = ReadFile(rom);
  fs::create_directory_symlink(dir, dir.string() + "-link");
  const fs::path out = dir.parent_path() / (dir.filename().string() + "-out");
  fs::create_directories(out);
  // A link named made.sfc, the file the build writes, points at the ROM, so exporting into this
  // folder would let the build replace the ROM.
  fs::create_symlink(rom, out / "made.sfc");
  const std::pair<std::string, std::string> cases[] = {
      {dir.string(), "it holds the ROM or the project file"},
      {dir.string() + "-link", "it holds the ROM or the project file"},
      {rom, "it is the ROM or the project file"},
      {project, "it is the ROM or the project file"},
      {out.string(), "made.sfc in it is the ROM or the project file"},
  };
  for (const auto& [folder, why] : cases) {
    const Result r = Run({"export", rom, "-p", project, "-o", folder, "--force"});
    EXPECT_EQ(r.code, 2) << folder;
    EXPECT_EQ(r.err, "corvo: " + folder + ": " + why + "; nothing was written\n");
  }
  EXPECT_EQ(ReadFile(rom), romBytes);
  EXPECT_FALSE(fs::exists(dir / "made.s"));
  // out must hold only the link made above.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  // The link and the out folder lie outside dir, so TearDown would not remove them.
  fs::remove(dir.string() + "-link");
  fs::remove_all(out);
}

// ---- Nothing is written ----

TEST_F(CorvoTest, NoSubcommandChangesTheRomOrTheProject) {
  const std::string project = MadeProject();
  const std::vector<uint8_t> romBytes = ReadFile(rom);
  const std::vector<uint8_t> projectBytes = ReadFile(project);
  // The write times catch a rewrite with the same bytes, which the byte comparison alone would
  // miss.
  const auto romTime = fs::last_write_time(rom);
  const auto projectTime = fs::last_write_time(project);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"info", rom},
                                             {"dis", rom, "-p", project, "-f", "-n", "100"},
                                             {"find", rom, "--hex", "A9", "-a"},
                                             {"asm", "-p", project, "LDA $zp"},
                                             {"labels", project}})
    EXPECT_EQ(Run(args).code, 0) << args[0];
  EXPECT_EQ(ReadFile(rom), romBytes);
  EXPECT_EQ(ReadFile(project), projectBytes);
  EXPECT_EQ(fs::last_write_time(rom), romTime);
  EXPECT_EQ(fs::last_write_time(project), projectTime);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // Only the project, the ROM and the two capture files may be left in the folder.
  EXPECT_EQ(left, (std::vector<std::string>{"made.cvj", "made.smc", "stderr", "stdout"}));
}

// ---- Writes that cannot destroy ----

// A full disk (a file size limit here, which stops the superuser too) leaves the file that
// was there as it was.
TEST_F(CorvoTest, DisOutputThatRunsOutOfRoomKeepsTheExistingFile) {
  const std::string existing = (dir / "existing.txt").string();
  WriteFile(existing, {'k', 'e', 'e', 'p'});
  // 5000 lines of at least 19 bytes each are far more than the 8192 bytes allowed.
  const Result r = Corvo(dir, {"dis", rom, "-n", "5000", "-o", existing}, 8192);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "corvo: " + existing +
                       ": cannot write the file: File too large (a file that was there is unchanged)\n");
  EXPECT_EQ(Slurp(existing), "keep");
}

// Outputs that name one file, also through a link and before it exists, are refused before
// anything is written.
TEST_F(CorvoTest, AnalyzeRefusesOutputsThatNameTheSameFile) {
  const std::string out = (dir / "x.cvj").string();
  fs::create_symlink("x.cvj", dir / "link.txt");
  // One path in three spellings: as it is, through a relative link, and with a "." component; none
  // of them exists yet.
  for (const std::string& report : {out, (dir / "link.txt").string(), (dir / "." / "x.cvj").string()}) {
    const Result r = Run({"analyze", rom, "-o", out, "--report", report});
    EXPECT_EQ(r.code, 2) << report;
    EXPECT_EQ(r.err, "corvo: " + report + ": is also the project file to write\n");
    EXPECT_FALSE(fs::exists(out)) << report;
  }
}

// A device is never replaced by a file; the text outputs write it as a stream.
TEST_F(CorvoTest, DevicesAreWrittenAsStreamsOrRefused) {
  // A project output into a device is refused. Text outputs are written to it as a stream: null
  // takes them, and full fails with the system's "No space left" error. Both nodes stay character
  // devices.
  const std::string null = testing::DeviceNode(dir, "null");
  const std::string full = testing::DeviceNode(dir, "full");
  const Result project = Run({"analyze", rom, "-o", null});
  EXPECT_EQ(project.code, 2);
  EXPECT_EQ(project.err, "corvo: " + null + ": cannot write the file: Not a regular file\n");
  EXPECT_TRUE(fs::is_character_file(null));

  const std::string out = (dir / "out.cvj").string();
  EXPECT_EQ(Run({"analyze", rom, "-o", out, "--report", null}).code, 0);
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(Run({"dis", rom, "-o", null}).code, 0);
  const Result listing = Run({"dis", rom, "-o", full});
  EXPECT_EQ(listing.code, 2);
  EXPECT_EQ(listing.err, "corvo: " + full +
                             ": cannot write the file: No space left on device (a file that was there is unchanged)\n");
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_TRUE(fs::is_character_file(full));
}

// A file larger than any ROM image is refused before it is read: a sparse file of 4 GiB and
// more (its size would wrap in 32 bits) and one just past the limit.
TEST_F(CorvoTest, FilesLargerThanAnImageAreRefusedBeforeReading) {
  // 4 GiB + 512 would wrap to 512 bytes in 32 bits and 4 GiB to 0; (16 << 20) + 513 is 16 MiB plus
  // 513 bytes. resize_file makes each file sparse, and the 5-second limit shows that the file is
  // not read.
  for (uint64_t size : {(uint64_t{1} << 32) + 512, uint64_t{1} << 32, (uint64_t{16} << 20) + 513}) {
    const fs::path big = dir / "big.smc";
    WriteFile(big, {1});
    fs::resize_file(big, size);
    const auto start = std::chrono::steady_clock::now();
    const Result r = Run({"info", big.string()});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << size;
    EXPECT_EQ(r.code, 2) << size;
    EXPECT_EQ(r.err, "corvo: " + big.string() + ": " + std::string(kRomTooLarge) + "\n") << size;
    fs::remove(big);
  }
}

// ---- Symbol files: labels --import and --export ----

class CorvoSymbols : public CorvoTest {
 protected:
  // Writes text under dir with no line-end translation and returns its path.
  std::string Text(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
  }
};

// A name of the longest length: the listing of `dis` carries it whole.
const std::string kLongest = "Start_of_the_program_that_leaves_emulation_mode_and_sets_widths_";  // 64

TEST_F(CorvoSymbols, ImportIntoANewProjectFromTheRomAndListItWholeNames) {
  // Ties kLongest to CORVO_MAX_NAME, so the test always uses a name of the longest allowed length.
  static_assert(sizeof("Start_of_the_program_that_leaves_emulation_mode_and_sets_widths_") - 1 == CORVO_MAX_NAME);
  // Four good lines and one whose name holds a blank, which is skipped.
  const std::string labels = Text("game.lbl", "al 008000 ." + kLongest + "\nal 009000 .Sub\nal 000010 .zp\n"
                                              "al 7E2000 .buffer\nal 008001 .bad name\n");
  const std::string out = (dir / "out.cvj").string();
  const Result r = Run({"labels", "--import", labels, "--rom", rom, "-o", out});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "corvo: " + labels + ": Labels imported: 4 added, 0 replaced, 1 skipped.; 1 skipped: the "
                                        "listing's assembler could not read the name back (blanks, or characters "
                                        "other than letters, digits, _ . and @) (\"bad name\")\n");
  // The imported labels come out grouped by kind: 000010 as dp zp, 7E2000 as abs buffer 2000, and
  // the two ROM addresses as long labels.
  EXPECT_EQ(Run({"labels", out}).out, "dp zp 10\nabs buffer 2000\nlong " + kLongest + " 008000\nlong Sub 009000\n");
  // The project names the ROM: dis names the first line and the call with whole names.
  const Result dis = Run({"dis", rom, "-p", out, "-n", "5"});
  EXPECT_EQ(dis.out, Line(kLongest, "78", "SEI") + Line("008001", "18", "CLC") + Line("008002", "FB", "XCE") +
                         Line("008003", "C230", "REP #$30") + Line("008005", "A93412", "LDA #$1234"));
  const std::string dump = (dir / "dump.txt").string();
  EXPECT_EQ(Run({"dis", rom, "-p", out, "-n", "1", "-o", dump}).code, 0);
  // The listing file ends its line with \r\n and keeps the whole name in the address column.
  EXPECT_EQ(Slurp(dump), kLongest + ":\t\t78\t\t\tSEI\r\n");
}

TEST_F(CorvoSymbols, ConflictsNeedAChoiceAndNothingIsWrittenWithoutOne) {
  const std::string project = MadeProject();  // zp 10, Sub 9000, Start 008000, a long label at 7E0000
  // Reset lies at 008000, where the project has Start. zp matches the project exactly, and fresh
  // at 0020 is new.
  const std::string labels = Text("game.sym", "[labels]\n00:8000 Reset\n00:0010 zp\n00:0020 fresh\n");
  const std::string out = (dir / "out.cvj").string();
  const Result refused = Run({"labels", "--import", labels, "--project", project, "-o", out});
  EXPECT_EQ(refused.code, 2);
  // Without --keep or --replace, the conflict is listed, the run exits with status 2, and no
  // output file is written.
  EXPECT_EQ(refused.err, "corvo: " + labels + ": 1 label of the file conflicts with the project's labels:\n  Reset "
                         "(long 008000): long 008000 is the project's Start\n"
                         "corvo: labels: choose --replace to take the file's labels or --keep to keep the project's; "
                         "nothing was written\n");
  EXPECT_FALSE(fs::exists(out));

  EXPECT_EQ(Run({"labels", "--import", labels, "--project", project, "-o", out, "--keep"}).code, 0);
  const std::string kept = Run({"labels", out}).out;
  EXPECT_EQ(kept.substr(0, kept.find("note")),
            "dp zp 10\ndp fresh 20\nabs Sub 9000\nlong Start 008000\nlong Ma\xC3\xB1" "ana 7E0000\n");
  // --replace puts Reset in place of Start; fresh counts as added, and zp as already in the
  // project.
  const Result replaced = Run({"labels", "-p", project, "--import", labels, "-o", out, "--replace"});
  EXPECT_EQ(replaced.err, "corvo: " + labels + ": Labels imported: 1 added, 1 replaced, 0 skipped.; 1 label was in "
                                               "the project already.\n");
  const std::string listed = Run({"labels", out}).out;
  EXPECT_EQ(listed.substr(0, listed.find("note")),
            "dp zp 10\ndp fresh 20\nabs Sub 9000\nlong Reset 008000\nlong Ma\xC3\xB1" "ana 7E0000\n");
  // The notes of the project read stay.
  EXPECT_NE(listed.find("note 000005 0 1\nnote 001000 1 0\n"), std::string::npos);
}

TEST_F(CorvoSymbols, ExportToEveryFormatImportsBackTheSameLabels) {
  // One label each in direct page, a register, ROM and the second work-RAM bank.
  const std::string project = Text("p.lbl", "al 000010 .zp\nal 002100 .INIDISP\nal 008000 .Start\nal 7F0000 .far\n");
  const std::string base = (dir / "base.cvj").string();
  ASSERT_EQ(Run({"labels", "--import", project, "--rom", rom, "-o", base}).code, 0);
  const std::string listed = Run({"labels", base}).out;
  for (const char* format : {"ld65", "dbg", "sym", "mlb"}) {
    SCOPED_TRACE(format);
    const Result exported = Run({"labels", base, "--export", format});
    EXPECT_EQ(exported.code, 0);
    EXPECT_EQ(exported.err, "corvo: " + base + ": 4 labels written to the file.\n");
    const std::string file = (dir / (std::string("x.") + format)).string();
    ASSERT_EQ(Run({"labels", "-p", base, "--export", format, "-o", file}).code, 0);
    EXPECT_EQ(Slurp(file), exported.out);
    const std::string back = (dir / "back.cvj").string();
    ASSERT_EQ(Run({"labels", "--import", file, "--rom", rom, "-o", back}).code, 0);
    EXPECT_EQ(Run({"labels", back}).out, listed);
  }
  // Work RAM counts from 7E0000, so 7F0000 is 10000; ROM labels are file offsets, so 008000 is
  // 0000.
  EXPECT_EQ(Run({"labels", base, "--export", "mlb"}).out,
            "SnesWorkRam:0010:zp\nSnesRegister:2100:INIDISP\nSnesPrgRom:0000:Start\nSnesWorkRam:10000:far\n");
}

TEST_F(CorvoSymbols, MalformedFilesAndUsageErrorsWriteNothing) {
  const std::string out = (dir / "out.cvj").string();
  const std::string bad = Text("bad.lbl", "al 008000 .Start\nal 00800 \n");
  const Result malformed = Run({"labels", "--import", bad, "--rom", rom, "-o", out});
  EXPECT_EQ(malformed.code, 2);
  EXPECT_EQ(malformed.err, "corvo: " + bad + ": Line 2: not an ld65 label line (al ADDRESS .NAME).\n");
  EXPECT_FALSE(fs::exists(out));

  const std::string good = Text("good.lbl", "al 008000 .Start\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each row must exit with status 2, give this first line on standard error, and leave out
  // unwritten.
  const std::vector<Case> cases = {
      {{"labels", "--import", good, "-o", out}, "corvo: labels: --import needs either --project IN.cvj or --rom ROM"},
      {{"labels", "--import", good, "--rom", rom}, "corvo: labels: --import needs -o OUT.cvj, the project file to write"},
      {{"labels", "--import", good, "--rom", rom, "-o", rom}, "corvo: " + rom + ": is a file the import reads; it is "
                                                               "not written over"},
      {{"labels", "--rom", rom}, "corvo: --rom requires --import"},
      {{"labels", kDemoProject, "--export", "vice"}, "corvo: --export: vice not in {ld65,dbg,sym,mlb}"},
      {{"labels", "--import", good, "--export", "sym"}, "corvo: --import excludes --export"},
      {{"labels", "--import", good, "--rom", rom, "-o", out, "--keep", "--replace"}, "corvo: --replace excludes --keep"},
      {{"labels", kDemoProject, "-o", out}, "corvo: labels: -o, --replace and --keep go with --import or --export"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << Shown(c.args);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << Shown(c.args);
    EXPECT_FALSE(fs::exists(out)) << Shown(c.args);
  }
}

}  // namespace
}  // namespace corvedit
