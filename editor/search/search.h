// The search of Find and Find Again: the pattern of FindState looked for in the image, down
// or up from the Code view's top line or the Data view's caret, the match shown in that view.
#pragma once

#include <cstdint>
#include <optional>

#include "common/host.h"
#include "model/app_state.h"
#include "model/view_navigator.h"

namespace corvedit {

// The offset a plain scan finds: starting at `first` and stepping by one towards higher
// offsets (down) or lower ones (up), the first p in 0 .. size - length at which the `length`
// bytes of `pattern` equal the image's. A first position outside that range finds nothing,
// and so does a pattern longer than the image; an empty pattern matches at `first`.
// Skips ahead as far as the pattern allows instead of trying every offset.
std::optional<uint32_t> SearchBytes(const uint8_t* image, uint32_t size, const uint8_t* pattern,
                                    uint32_t length, int64_t first, bool down);

// Where a search asked to start at `first` starts: upwards from nearer the end than the
// pattern is long, at the last position where the pattern fits; otherwise at `first`.
int64_t SearchStart(int64_t first, bool down, uint32_t size, uint32_t length);

// Searches from CodeTop (SearchCode) or DataCaret (SearchData), one position beyond it when
// `again` (SearchStart), and shows a match in that view; otherwise "Not found." under "Message", owned by
// `owner`, and nothing moves.
void SearchCode(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again);
void SearchData(AppState& app, ViewNavigator& views, Host& host, Owner owner, bool down, bool again);

// Find Again: the last search once more, in its view and direction, from one position
// beyond the current one; the view is not opened. False, with nothing done, while no
// pattern has been built yet (the frame then opens Find).
bool RepeatSearch(AppState& app, ViewNavigator& views, Host& host);

}  // namespace corvedit
