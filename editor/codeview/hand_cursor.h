// The cursor shown over a followable instruction: a pointing hand with the letters JMP at its
// lower right, 32 x 32 pixels in black and white, hot spot at the top left (the fingertip).
#pragma once

#include <QCursor>

namespace corvedit {

QCursor HandCursor();

}  // namespace corvedit
