// The 21 toolbar images (16 x 16), drawn in code.
#pragma once

#include <QPixmap>

#include "model/command_table.h"

namespace corvedit {

// One image of the toolbar strip.
QPixmap ToolbarImage(ToolImage image);

}  // namespace corvedit
