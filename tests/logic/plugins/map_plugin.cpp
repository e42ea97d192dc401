// A mapping plug-in for the tests; the definitions choose which ordinals it exports and
// what its identification returns.
#include <cstdint>

extern "C" {

#if PLUGIN_HAS_ORDINAL_1
__attribute__((visibility("default"))) uint32_t corvo_map_ordinal_1() { return PLUGIN_IDENTIFICATION; }
#endif

__attribute__((visibility("default"))) uint32_t corvo_map_ordinal_2(uint32_t offset) { return offset + 0x123456; }

#if PLUGIN_HAS_ORDINAL_3
__attribute__((visibility("default"))) uint32_t corvo_map_ordinal_3(uint32_t address) { return address ^ 0xABCDEF; }
#endif
}
