#pragma once

// UI Automation's numbers as the client's report names them.

#include <string>
#include <vector>

// "ComboBox" for UIA_ComboBoxControlTypeId; the number itself for one not listed.
std::string control_type_name(long id);

struct pattern_name {
    long id;
    const char* name;
};
// The patterns the client asks every element for.
const std::vector<pattern_name>& patterns_asked();
