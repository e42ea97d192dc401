/*
 * Sets every field of a DataView back to its default, zero.
 */
#include "model/data_state.h"

namespace corvedit {

void ResetDataView(DataView& view) { view = DataView{}; }

}  // namespace corvedit
