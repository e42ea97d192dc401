// How the dialogs and the search reach the two views without knowing their windows: the
// frame implements this, since it alone knows which view windows exist.
#pragma once

#include <cstdint>

namespace corvedit {

enum class ViewKind { Code, Data };

class ViewNavigator {
 public:
  virtual ~ViewNavigator() = default;

  // View > Code or View > Data: opens the view when it is not open.
  virtual void OpenView(ViewKind view) = 0;

  // Shows file offset `offset` in the view: its window moves there and takes the focus when
  // it is open; otherwise the view's remembered position moves and shows on the next opening.
  // 0 when shown, -1 (nothing changed) when the offset is not below the image size.
  virtual int ShowOffset(ViewKind view, uint32_t offset) = 0;
};

}  // namespace corvedit
