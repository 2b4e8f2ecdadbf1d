#pragma once

// Whether a handler's run is going on (window_run). While one is, every handler returns at once,
// and so does every way in of the window's own that would change what it shows (a screen
// reader's editing of a field, its opening of the drop-down's list).
bool run_in_progress();
