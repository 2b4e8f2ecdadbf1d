/*
 * Builds keyboard input as INPUT records, a press and then a release for each key, and hands them
 * to SendInput in one batch, so that no other input falls between them. Named keys go by virtual
 * key code, text by UTF-16 code unit.
 */
#include "keys.h"

#include <map>
#include <vector>

namespace {

INPUT key(WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return i;
}

bool send(std::vector<INPUT> inputs) {
    return SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

bool press_key(const std::string& name) {
    static const std::map<std::string, WORD> keys{{"tab", VK_TAB},   {"down", VK_DOWN},
                                                  {"up", VK_UP},     {"return", VK_RETURN},
                                                  {"apps", VK_APPS}, {"escape", VK_ESCAPE}};
    // "shift+" is six characters, so "shift+tab" is looked up as "tab" with shift held around it.
    const bool shifted = name.rfind("shift+", 0) == 0;
    const auto k = keys.find(shifted ? name.substr(6) : name);
    if (k == keys.end()) return false;
    std::vector<INPUT> inputs;
    // Shift goes down before the key and up after it; left down, it would alter whatever is typed
    // next.
    if (shifted) inputs.push_back(key(VK_SHIFT, false));
    inputs.push_back(key(k->second, false));
    inputs.push_back(key(k->second, true));
    if (shifted) inputs.push_back(key(VK_SHIFT, true));
    return send(inputs);
}

bool type_text(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        // A character outside the basic plane is two units in text and is sent as two such pairs.
        for (const bool up : {false, true}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = c;
            i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(i);
        }
    }
    return send(inputs);
}
