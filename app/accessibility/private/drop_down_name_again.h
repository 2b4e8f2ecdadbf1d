#pragma once

class QComboBox;

namespace accessibility {

// A drop-down tabbed to from no control tells its name once more, after its focus, where a reader
// would otherwise say nothing of it. One file per platform.
void tell_name_after_first_focus(QComboBox* combo);

}  // namespace accessibility
