// The cursor shown over a followable instruction: a pointing hand with the letters JMP at its
// lower right, 32 x 32 pixels in black and white, hot spot at the top left (the fingertip).
// On a screen of device pixel ratio r it is drawn r times as large in device pixels, so that
// it keeps its size beside the rest of the window.
#pragma once

#include <QCursor>

namespace corvedit {

QCursor HandCursor(qreal devicePixelRatio = 1);

}  // namespace corvedit
