#pragma once

namespace accessibility {

// Whether a reader's edits are refused now (refuse_edits_while).
bool edits_refused();

}  // namespace accessibility
