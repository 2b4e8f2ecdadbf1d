#pragma once

#include <functional>

struct main_window;

// A way to start a handler that runs it once the call asking for it has returned, from the event
// loop: a screen reader that chose a row or a menu entry through the accessibility bus gets its
// answer at once, not when the lookup is over. One start waits at a time; one asked for while a
// run goes on is dropped, as every other way in is then.
std::function<void()> start_after_call(main_window& w, void (*handler)(main_window&));
