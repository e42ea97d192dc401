#include "search/search.h"

#include <array>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace corvedit {
namespace {

// A single byte towards lower offsets. The C library has memchr for the other direction
// but no portable mirror of it, so with SSE2 (every x86-64) 64 bytes are compared at once
// and only the block holding the byte is looked at one byte at a time.
std::optional<uint32_t> FindByteUp(const uint8_t* image, uint32_t first, uint8_t byte) {
  int64_t p = first;  // the highest offset still to look at
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i spread = _mm_set1_epi8(static_cast<char>(byte));
  auto equal = [&](const uint8_t* at) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), spread);
  };
  for (; p >= 63; p -= 64) {
    const uint8_t* block = image + p - 63;
    const __m128i any = _mm_or_si128(_mm_or_si128(equal(block), equal(block + 16)),
                                     _mm_or_si128(equal(block + 32), equal(block + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#endif
  for (; p >= 0; --p)
    if (image[p] == byte) return static_cast<uint32_t>(p);
  return std::nullopt;
}

// The bytes a skipping loop must stop at: the byte the window is compared on, and those the
// pattern holds elsewhere (a shorter shift).
std::array<bool, 256> StopBytes(const std::array<uint32_t, 256>& shift, uint32_t length, uint8_t compared) {
  std::array<bool, 256> stop;
  for (int c = 0; c < 256; ++c) stop[c] = shift[c] != length;
  stop[compared] = true;
  return stop;
}

// Boyer-Moore-Horspool downwards: the window's last byte decides how far it may move. Most
// windows end on a byte that the pattern does not hold before its end; those are skipped a
// whole pattern length at a time, in a loop whose steps do not wait for the loaded byte.
std::optional<uint32_t> HorspoolDown(const uint8_t* image, uint32_t first, uint32_t end, const uint8_t* pattern,
                                     uint32_t length) {
  std::array<uint32_t, 256> shift;
  shift.fill(length);
  for (uint32_t i = 0; i + 1 < length; ++i) shift[pattern[i]] = length - 1 - i;
  const uint8_t last = pattern[length - 1];
  const std::array<bool, 256> stop = StopBytes(shift, length, last);
  const uint8_t* tail = image + length - 1;
  for (uint64_t p = first; p <= end;) {
    while (!stop[tail[p]]) {
      p += length;
      if (p > end) return std::nullopt;
    }
    const uint8_t c = tail[p];
    if (c == last && std::memcmp(image + p, pattern, length - 1) == 0) return static_cast<uint32_t>(p);
    p += shift[c];
  }
  return std::nullopt;
}

// Its mirror upwards: the window's first byte decides.
std::optional<uint32_t> HorspoolUp(const uint8_t* image, uint32_t first, const uint8_t* pattern, uint32_t length) {
  std::array<uint32_t, 256> shift;
  shift.fill(length);
  for (uint32_t i = length - 1; i >= 1; --i) shift[pattern[i]] = i;
  const uint8_t head = pattern[0];
  const std::array<bool, 256> stop = StopBytes(shift, length, head);
  for (int64_t p = first; p >= 0;) {
    while (!stop[image[p]]) {
      p -= length;
      if (p < 0) return std::nullopt;
    }
    const uint8_t c = image[p];
    if (c == head && std::memcmp(image + p + 1, pattern + 1, length - 1) == 0) return static_cast<uint32_t>(p);
    p -= shift[c];
  }
  return std::nullopt;
}

void Search(AppState& app, ViewNavigator& views, Host& host, Owner owner, ViewKind view, bool down, bool again) {
  const int64_t start = view == ViewKind::Code ? app.code.CodeTop : app.data.DataCaret;
  const FindState& find = app.find;
  const int64_t first =
      SearchStart(start + (again ? (down ? 1 : -1) : 0), down, ImageSize(app.rom), find.FindLength);
  const std::optional<uint32_t> match =
      SearchBytes(app.rom.RomImage.data(), ImageSize(app.rom), find.FindPattern.data(), find.FindLength, first, down);
  if (match) views.ShowOffset(view, *match);
  else host.Message(owner, "Not found.", "Message");
}

}  // namespace

std::optional<uint32_t> SearchBytes(const uint8_t* image, uint32_t size, const uint8_t* pattern,
                                    uint32_t length, int64_t first, bool down) {
  if (length > size || first < 0 || first > int64_t{size} - length) return std::nullopt;
  const auto from = static_cast<uint32_t>(first);
  if (length == 0) return from;
  if (length == 1) {
    if (!down) return FindByteUp(image, from, pattern[0]);
    const void* found = std::memchr(image + from, pattern[0], size - from);
    if (!found) return std::nullopt;
    return static_cast<uint32_t>(static_cast<const uint8_t*>(found) - image);
  }
  return down ? HorspoolDown(image, from, size - length, pattern, length) : HorspoolUp(image, from, pattern, length);
}

int64_t SearchStart(int64_t first, bool down, uint32_t size, uint32_t length) {
  const int64_t last = int64_t{size} - length;
  return !down && last >= 0 && first > last ? last : first;
}

void SearchCode(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again) {
  Search(app, views, host, owner, ViewKind::Code, down, again);
}

void SearchData(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again) {
  Search(app, views, host, owner, ViewKind::Data, down, again);
}

bool RepeatSearch(AppState& app, ViewNavigator& views, Host& host) {
  if (app.find.FindLength == 0) return false;
  const bool down = app.find.FindDirectionDown == 1;
  if (app.find.FindViewData == 1) SearchData(app, views, host, Owner::Frame, down, true);
  else SearchCode(app, views, host, Owner::Frame, down, true);
  return true;
}

}  // namespace corvedit
