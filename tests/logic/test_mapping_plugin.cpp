/*
 * Tests loading a mapping plug-in, a library named after the map mode, that replaces the engine's
 * conversions between file offsets and SNES addresses. Each test loads from the plug-in directory
 * given to the build and checks whether the plug-in was taken, what the host showed, and what
 * `addr2snes` and `snes2addr` return.
 */
#include <gtest/gtest.h>

#include "corvo.h"
#include "fake_host.h"
#include "project/mapping_plugin.h"

namespace corvedit {
namespace {

using testing::FakeHost;
using testing::ShownMessage;

class MappingPluginTest : public ::testing::Test {
 protected:
  // Unmapping first keeps a plug-in left loaded by another test from changing the engine's
  // conversions here.
  void SetUp() override {
    UnMapAddressConversionDllFunction();
    // With this mapping and fastrom off, the engine's own conversion turns offset 0x10 into
    // 0x008010, the value the tests expect when no plug-in is in use.
    set_mapping(32);
    set_fastrom(0);
  }
  // Unloads again, so later tests in the binary see the engine's conversions.
  void TearDown() override { UnMapAddressConversionDllFunction(); }
  FakeHost host;
  MappingPlugin plugin;
  std::string dir = CORVO_TEST_PLUGIN_DIR;
};

// The directory, "map", the mode as two upper-case hex digits (0x05 gives "05") and the platform's
// library suffix.
TEST(MappingPluginPath, MapModeAsTwoUpperCaseHexDigits) {
  EXPECT_EQ(MappingPluginPath("/opt/corvedit", 0x20), std::string("/opt/corvedit/map20") + kLibrarySuffix);
  EXPECT_EQ(MappingPluginPath("/opt/corvedit", 0x3A), std::string("/opt/corvedit/map3A") + kLibrarySuffix);
  EXPECT_EQ(MappingPluginPath("/x", 0x05), std::string("/x/map05") + kLibrarySuffix);
}

// While loaded, both conversions come from the plug-in; Unload restores both engine conversions.
TEST_F(MappingPluginTest, ValidPluginTakesOverBothConversionsUntilUnloaded) {
  ASSERT_TRUE(plugin.Load(dir, 0x20, host, Owner::ProjectWindow));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x123466u);
  EXPECT_EQ(snes2addr(0x000001), 0xABCDEEu);
  plugin.Unload();
  EXPECT_FALSE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
  EXPECT_EQ(snes2addr(0x008010), 0x10u);
}

// A plug-in whose identification value does not match is refused with one warning, shown with the
// owner passed to Load.
TEST_F(MappingPluginTest, IdentificationIsComparedAsAWhole32BitValue) {
  EXPECT_FALSE(plugin.Load(dir, 0x21, host, Owner::ProjectWindow));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], (ShownMessage{Owner::ProjectWindow, "Invalid mapping dll.", "Warning", Buttons::Ok}));
  EXPECT_FALSE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
}

TEST_F(MappingPluginTest, LibraryWithoutOrdinal1IsRefused) {
  EXPECT_FALSE(plugin.Load(dir, 0x22, host, Owner::ProjectWindow));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Invalid mapping dll.");
  EXPECT_EQ(host.messages[0].caption, "Warning");
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
}

// Only the conversion the plug-in exports is replaced, so `snes2addr` still gives the engine's
// 0x10.
TEST_F(MappingPluginTest, MissingOrdinal3KeepsTheEnginesConversionThatWay) {
  ASSERT_TRUE(plugin.Load(dir, 0x23, host, Owner::ProjectWindow));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(addr2snes(0x10), 0x123466u);
  EXPECT_EQ(snes2addr(0x008010), 0x10u);
}

// A missing library is not treated as a fault, so no message is shown.
TEST_F(MappingPluginTest, AbsentPluginIsNotReported) {
  EXPECT_FALSE(plugin.Load(dir, 0x3A, host, Owner::ProjectWindow));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(plugin.Loaded());
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
}

TEST_F(MappingPluginTest, OnlyTheGivenDirectoryIsSearched) {
  // A valid plug-in exists, but not in the directory handed over.
  EXPECT_FALSE(plugin.Load(dir + "/missing", 0x20, host, Owner::ProjectWindow));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(addr2snes(0x10), 0x008010u);
}

}  // namespace
}  // namespace corvedit
