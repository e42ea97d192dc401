// The font of the listings: "Courier New" at a pixel size of 14, fixed pitch. Where Courier New
// is missing, fontconfig gives Liberation Mono; either way the views draw on an 8 x 16 grid.
#pragma once

#include <QFont>

namespace corvedit {

QFont ListingFont();

}  // namespace corvedit
