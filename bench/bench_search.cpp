// The search of Find over an 8 MiB image with no match, downwards and upwards, beside the C
// library's memmem on the same bytes. The image never holds 0xFF and every pattern has one
// in its middle, so no window matches while most of the pattern's bytes are common.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "search/search.h"

namespace {

constexpr uint32_t kImageSize = 8u << 20;

const std::vector<uint8_t>& Image() {
  static const std::vector<uint8_t> image = [] {
    std::vector<uint8_t> bytes(kImageSize);
    std::mt19937 random(4242);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 255);
    return bytes;
  }();
  return image;
}

std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> pattern(length);
  std::mt19937 random(static_cast<unsigned>(length));
  for (uint8_t& b : pattern) b = static_cast<uint8_t>(random() % 255);
  pattern[length / 2] = 0xFF;
  return pattern;
}

void Search(benchmark::State& state, bool down) {
  const auto& image = Image();
  const auto pattern = Pattern(static_cast<size_t>(state.range(0)));
  const int64_t first = down ? 0 : kImageSize - pattern.size();
  for (auto _ : state) {
    auto found = corvedit::SearchBytes(image.data(), kImageSize, pattern.data(),
                                       static_cast<uint32_t>(pattern.size()), first, down);
    if (found) state.SkipWithError("unexpected match");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kImageSize});
}

void BM_SearchDown(benchmark::State& state) { Search(state, true); }
void BM_SearchUp(benchmark::State& state) { Search(state, false); }

void BM_Memmem(benchmark::State& state) {
  const auto& image = Image();
  const auto pattern = Pattern(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const void* found = memmem(image.data(), image.size(), pattern.data(), pattern.size());
    if (found) state.SkipWithError("unexpected match");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kImageSize});
}

}  // namespace

BENCHMARK(BM_Memmem)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchDown)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchUp)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
