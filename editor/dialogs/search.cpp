/*
 * Finds a byte pattern in the ROM image from a start offset, towards higher or lower offsets, then
 * moves a view to the match or reports "Not found.". SearchBytes checks the bounds first. It
 * handles a one-byte pattern with memchr or FindByteUp, and a longer one with Horspool in either
 * direction. Search takes its start from the Code view's top or the Data view's caret. When the
 * search is repeated, it starts one byte past that point, so the match already shown is not found
 * again. RepeatSearch reads the pattern, direction and view from the saved find state.
 */
#include "dialogs/search.h"

#include <array>
#include <cstring>

namespace corvedit {
namespace {

// A single byte towards lower offsets, eight bytes at a time: a word holds the byte when
// one of its bytes XORed with it is zero.
std::optional<uint32_t> FindByteUp(const uint8_t* image, uint32_t first, uint8_t byte) {
  // (x - kOnes) & ~x & kHighs is nonzero only when some byte of x is zero, that is, when some byte
  // of the word equals `byte`. A borrow can flag a byte above a real zero, but then a real zero is
  // present anyway.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t spread = kOnes * byte;
  // p is the highest offset not yet checked. Each word covers p-7 to p, so words are read only
  // while p >= 7. The rest, or the flagged word, is checked byte by byte.
  int64_t p = first;
  while (p >= 7) {
    uint64_t word;
    // memcpy reads the eight bytes without needing an aligned pointer.
    std::memcpy(&word, image + p - 7, sizeof word);
    const uint64_t x = word ^ spread;
    if ((x - kOnes) & ~x & kHighs) break;  // a match among these eight: find it byte by byte
    p -= 8;
  }
  for (; p >= 0; --p)
    if (image[p] == byte) return static_cast<uint32_t>(p);
  return std::nullopt;
}

// Boyer-Moore-Horspool downwards: the window's last byte decides how far it may move.
std::optional<uint32_t> HorspoolDown(const uint8_t* image, uint32_t first, uint32_t end, const uint8_t* pattern,
                                     uint32_t length) {
  std::array<uint32_t, 256> shift;
  shift.fill(length);
  // Each byte except the pattern's last gets its distance from its last occurrence to the end. For
  // "ABCA" the shifts are A=3, B=2, C=1, and any other byte gets 4.
  for (uint32_t i = 0; i + 1 < length; ++i) shift[pattern[i]] = length - 1 - i;
  const uint8_t last = pattern[length - 1];
  // end is the last start whose window fits in the image. The 64-bit p cannot wrap when a shift
  // passes it.
  for (uint64_t p = first; p <= end;) {
    const uint8_t c = image[p + length - 1];
    if (c == last && std::memcmp(image + p, pattern, length - 1) == 0) return static_cast<uint32_t>(p);
    p += shift[c];
  }
  return std::nullopt;
}

// Its mirror upwards: the window's first byte decides.
std::optional<uint32_t> HorspoolUp(const uint8_t* image, uint32_t first, const uint8_t* pattern, uint32_t length) {
  std::array<uint32_t, 256> shift;
  shift.fill(length);
  // Walking i downwards leaves each byte with the smallest index at which it occurs past the head.
  // For "ABCA" the shifts are B=1, C=2, A=3. Moving down by that amount lines the occurrence up
  // with image[p].
  for (uint32_t i = length - 1; i >= 1; --i) shift[pattern[i]] = i;
  const uint8_t head = pattern[0];
  // The signed p lets the window drop below zero, which ends the loop.
  for (int64_t p = first; p >= 0;) {
    const uint8_t c = image[p];
    if (c == head && std::memcmp(image + p + 1, pattern + 1, length - 1) == 0) return static_cast<uint32_t>(p);
    p -= shift[c];
  }
  return std::nullopt;
}

void Search(AppState& app, ViewNavigator& views, Host& host, Owner owner, ViewKind view, bool down, bool again) {
  const int64_t start = view == ViewKind::Code ? app.code.CodeTop : app.data.DataCaret;
  // A repeat that steps to -1 or past the last start fails the bounds check, so it shows "Not
  // found.".
  const int64_t first = start + (again ? (down ? 1 : -1) : 0);
  const FindState& find = app.find;
  const std::optional<uint32_t> match =
      SearchBytes(app.rom.RomImage.data(), ImageSize(app.rom), find.FindPattern.data(), find.FindLength, first, down);
  if (match) views.ShowOffset(view, *match);
  else host.Message(owner, "Not found.", "Message");
}

}  // namespace

std::optional<uint32_t> SearchBytes(const uint8_t* image, uint32_t size, const uint8_t* pattern,
                                    uint32_t length, int64_t first, bool down) {
  // Only starts at which the whole pattern fits are accepted. For example, with size 100 and
  // length 4, first may be 0 to 96.
  if (length > size || first < 0 || first > int64_t{size} - length) return std::nullopt;
  const auto from = static_cast<uint32_t>(first);
  // An empty pattern matches at the start.
  if (length == 0) return from;
  if (length == 1) {
    if (!down) return FindByteUp(image, from, pattern[0]);
    const void* found = std::memchr(image + from, pattern[0], size - from);
    if (!found) return std::nullopt;
    return static_cast<uint32_t>(static_cast<const uint8_t*>(found) - image);
  }
  return down ? HorspoolDown(image, from, size - length, pattern, length) : HorspoolUp(image, from, pattern, length);
}

void SearchCode(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again) {
  Search(app, views, host, owner, ViewKind::Code, down, again);
}

void SearchData(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again) {
  Search(app, views, host, owner, ViewKind::Data, down, again);
}

bool RepeatSearch(AppState& app, ViewNavigator& views, Host& host) {
  // Returns false without searching when no pattern is stored.
  if (app.find.FindLength == 0) return false;
  const bool down = app.find.FindDirectionDown == 1;
  if (app.find.FindViewData == 1) SearchData(app, views, host, Owner::Frame, down, true);
  else SearchCode(app, views, host, Owner::Frame, down, true);
  return true;
}

}  // namespace corvedit
