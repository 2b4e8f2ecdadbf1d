#pragma once

// Keys pressed as a user presses them: through Windows' input queue (SendInput), to the window
// in the foreground.

#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// "tab", "down", "up", "return", "apps", "escape", "shift+tab"; false for another name or when
// Windows took no input.
bool press_key(const std::string& name);
// Each character as typed, whatever the keyboard layout (VK_PACKET).
bool type_text(const std::wstring& text);
