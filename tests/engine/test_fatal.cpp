// An allocation the engine cannot make ends the process with exit code 1 after reporting
// "Out of memory." through the installed handler.
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Makes the engine's copy of a 256 MiB name fail by capping the address space.
void AddLabelWithoutMemory() {
  std::string name(256u << 20, 'N');
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = pages * 4096 + (64u << 20);  // room for 64 MiB more, not 256
  setrlimit(RLIMIT_AS, &limit);
  AddDPLabel(name.c_str(), 1);
  std::fprintf(stderr, "not reached\n");
  std::exit(0);
}

void ShoutingHandler(const char* text, const char* caption) {
  std::fprintf(stderr, "HANDLER [%s] [%s]\n", caption, text);
}

TEST(FatalDeathTest, DefaultHandlerWritesToStderrAndExitsWithOne) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AddLabelWithoutMemory(), ::testing::ExitedWithCode(1), "Error: Out of memory\\.");
}

TEST(FatalDeathTest, InstalledHandlerGetsTextAndCaption) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  set_fatal_error_handler(ShoutingHandler);
  EXPECT_EXIT(AddLabelWithoutMemory(), ::testing::ExitedWithCode(1),
              "HANDLER \\[Error\\] \\[Out of memory\\.\\]");
  set_fatal_error_handler(nullptr);
}

}  // namespace
