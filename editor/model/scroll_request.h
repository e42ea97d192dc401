// The requests a view's scroll bar makes, as both views handle them.
#pragma once

namespace corvedit {

enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom, Other };

}  // namespace corvedit
