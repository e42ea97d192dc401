// The ROM file of an 8 MiB image: loading through LoadRom beside a plain read of the same
// file into a block of its size (uninitialized, and a zero-filled std::vector as RomImage is),
// and saving through SaveProject (a temporary file written
// from the image, flushed to disk and renamed over the ROM) beside a plain write of the same
// bytes, without and with the flush to disk. Loads from the page cache are measured in CPU
// time (the copies are the process's own work, in the kernel or not); saves in real time,
// since the disk works while the process waits.
#include <benchmark/benchmark.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "fake_host.h"
#include "project/project.h"
#include "project/rom_loader.h"
#include "rom_builder.h"

namespace {

namespace fs = std::filesystem;
using corvedit::AppState;
using corvedit::LoadRom;
using corvedit::MappingPlugin;
using corvedit::Owner;
using corvedit::ProjectShell;
using corvedit::Rom;
using corvedit::SaveProject;
using corvedit::Session;
using corvedit::testing::FakeHost;

constexpr std::size_t kRomSize = 8u << 20;

// The run's ROM file: 8 MiB with a LoROM header at 0x7FC0 and no copier header, in a folder
// of its own that is removed when the program ends.
class RomFile {
 public:
  RomFile() {
    dir_ = fs::temp_directory_path() / ("corvo_bench_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "bench.smc").string();
    std::vector<uint8_t> bytes = corvedit::testing::PatternFile(kRomSize);
    corvedit::testing::PutHeader(bytes, 0x7FC0);
    corvedit::testing::WriteFile(path_, bytes);
  }
  ~RomFile() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

const std::string& RomPath() {
  static const RomFile file;
  return file.path();
}

class NoShell : public ProjectShell {
 public:
  void OpenProjectWindow() override {}
  void DestroyProjectWindow() override {}
  void SetProjectCommandsEnabled(bool) override {}
  void CloseViews() override {}
};

// Where the 8 MiB blocks of a load come from. The editor loads a ROM once per project, into
// memory the system has just handed out, so its pages are touched for the first time while
// they are filled ("fresh"). A loop of loads in one process would otherwise get the block the
// previous iteration freed, already mapped ("reused"). Both are measured.
enum class Memory { kFresh, kReused };

void UseMemory(Memory memory) {
#if defined(__GLIBC__)
  // Fresh: blocks above 1 MiB are mapped for each allocation and unmapped when freed.
  // Reused: they come from the heap, which keeps up to 64 MiB of freed memory mapped.
  mallopt(M_MMAP_THRESHOLD, memory == Memory::kFresh ? 1 << 20 : 32 << 20);
  mallopt(M_TRIM_THRESHOLD, memory == Memory::kFresh ? 128 << 10 : 64 << 20);
#else
  (void)memory;
#endif
}

bool Load(Rom& rom, FakeHost& host) {
  std::FILE* file = std::fopen(RomPath().c_str(), "rb");
  return file && LoadRom(rom, host, Owner::Frame, file, true) == 0 && rom.RomSize == kRomSize;
}

void LoadThroughLoadRom(benchmark::State& state, Memory memory) {
  UseMemory(memory);
  FakeHost host;
  for (auto _ : state) {
    Rom rom;
    if (!Load(rom, host)) {
      state.SkipWithError("LoadRom failed");
      break;
    }
    benchmark::DoNotOptimize(rom.RomImage.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRomSize));
}

// A plain read of the whole file into a block of its size: uninitialized (new[]), or a
// std::vector, zero-filled as RomImage is.
void LoadPlainRead(benchmark::State& state, Memory memory, bool zeroFilled) {
  UseMemory(memory);
  for (auto _ : state) {
    std::FILE* file = std::fopen(RomPath().c_str(), "rb");
    long size = -1;
    if (file && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
      if (file) std::fclose(file);
      state.SkipWithError("plain read failed");
      break;
    }
    const auto count = static_cast<std::size_t>(size);
    std::unique_ptr<uint8_t[]> block;
    std::vector<uint8_t> vector;
    uint8_t* bytes = nullptr;
    if (zeroFilled) {
      vector.resize(count);
      bytes = vector.data();
    } else {
      block.reset(new uint8_t[count]);
      bytes = block.get();
    }
    const std::size_t got = std::fread(bytes, 1, count, file);
    std::fclose(file);
    if (got != count) {
      state.SkipWithError("plain read failed");
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRomSize));
}

void SaveThroughSaveProject(benchmark::State& state) {
  AppState app;
  FakeHost host;
  NoShell shell;
  MappingPlugin plugin;
  Session session{app, host, shell, plugin, "", {}};
  if (!Load(app.rom, host)) {
    state.SkipWithError("LoadRom failed");
    return;
  }
  app.project.ProjectOpen = 1;
  app.project.Paths.RomPath = RomPath();  // no project path: only the ROM file is written
  for (auto _ : state) {
    // Save Project writes the ROM file only when its bytes changed: one byte changes each time.
    const uint8_t flipped = static_cast<uint8_t>(app.rom.RomImage[0] ^ 0xFF);
    WriteImage(app.rom, 0, &flipped, 1);
    if (SaveProject(session) != 0) {
      state.SkipWithError("SaveProject failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRomSize));
}

void SavePlainWrite(benchmark::State& state, bool sync) {
  Rom rom;
  FakeHost host;
  if (!Load(rom, host)) {
    state.SkipWithError("LoadRom failed");
    return;
  }
  for (auto _ : state) {
    std::FILE* file = std::fopen(RomPath().c_str(), "wb");
    bool ok = file && std::fwrite(rom.RomImage.data(), 1, rom.RomImage.size(), file) == rom.RomImage.size();
    if (file && sync) ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && ok;
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) {
      state.SkipWithError("plain write failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRomSize));
}

}  // namespace

void RegisterRomFileBenchmarks(bench::Ratios& ratios) {
  for (auto [memory, name] : {std::pair{Memory::kFresh, "fresh"}, std::pair{Memory::kReused, "reused"}}) {
    const std::string prefix = std::string("rom8MiB/load/") + name + " memory/";
    benchmark::RegisterBenchmark((prefix + "LoadRom").c_str(), LoadThroughLoadRom, memory)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "plain read").c_str(), LoadPlainRead, memory, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "plain read into a zero-filled vector").c_str(), LoadPlainRead,
                                 memory, true)
        ->Unit(benchmark::kMillisecond);
    ratios.Time(std::string("load 8 MiB, ") + name + " memory: LoadRom / plain read", prefix + "LoadRom",
                prefix + "plain read", 2);
    ratios.Time(std::string("load 8 MiB, ") + name + " memory: LoadRom / read into vector",
                prefix + "LoadRom", prefix + "plain read into a zero-filled vector", 0);
  }
  benchmark::RegisterBenchmark("rom8MiB/save/SaveProject", SaveThroughSaveProject)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("rom8MiB/save/plain write", SavePlainWrite, false)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("rom8MiB/save/plain write and fsync", SavePlainWrite, true)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  ratios.Time("save 8 MiB: SaveProject / plain write", "rom8MiB/save/SaveProject", "rom8MiB/save/plain write",
              0);
  ratios.Time("save 8 MiB: SaveProject / plain write and fsync", "rom8MiB/save/SaveProject",
              "rom8MiB/save/plain write and fsync", 0);
}
