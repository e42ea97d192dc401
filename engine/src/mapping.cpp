// Conversion between file offsets and SNES addresses: LoROM, HiROM, FastROM, or the two
// functions of a mapping plug-in while one is installed.
#include "corvo.h"

namespace {

int mapping = 0;  // exactly 0x20 selects LoROM; anything else, including 0, HiROM
int fastrom = 0;
CorvoConvertFn toSnes = nullptr;
CorvoConvertFn toOffset = nullptr;

constexpr int kLoRom = 0x20;

}  // namespace

CORVO_API uint32_t addr2snes(uint32_t offset) {
  if (toSnes) return toSnes(offset);
  uint32_t bank;
  uint32_t inBank;
  if (mapping == kLoRom) {
    bank = ((offset >> 15) + (fastrom ? 0x80 : 0)) & 0xFF;
    inBank = (offset & 0x7FFF) | 0x8000;
  } else {
    bank = ((offset >> 16) + 0xC0) & 0xFF;
    inBank = offset & 0xFFFF;
  }
  return (bank << 16) | inBank;
}

CORVO_API uint32_t snes2addr(uint32_t address) {
  if (toOffset) return toOffset(address);
  uint32_t bank = (address >> 16) & 0xFF;
  uint32_t inBank = address & 0xFFFF;
  if (mapping == kLoRom) {
    bank &= 0x7F;
    if ((bank & 1) == 0) inBank &= 0x7FFF;
    return ((bank >> 1) << 16) | inBank;
  }
  if (bank >= 0xC0)
    bank -= 0xC0;
  else if (bank >= 0x80)
    bank -= 0x80;
  return (bank << 16) | inBank;
}

CORVO_API void set_mapping(int value) { mapping = value; }
CORVO_API void set_fastrom(int value) { fastrom = value; }

CORVO_API void MapAddressConversionDllFunction(CorvoConvertFn snes, CorvoConvertFn offset) {
  toSnes = snes;
  toOffset = offset;
}

CORVO_API void UnMapAddressConversionDllFunction() {
  toSnes = nullptr;
  toOffset = nullptr;
}
