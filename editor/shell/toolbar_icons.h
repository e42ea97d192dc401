// The 21 toolbar images (16 x 16), drawn in code.
#pragma once

#include <QPixmap>

namespace corvedit {

// Image `index` of the toolbar strip, 0 to 20, in the order of the command table's images.
QPixmap ToolbarImage(int index);

}  // namespace corvedit
