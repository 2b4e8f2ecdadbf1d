#pragma once

// A way whose every call is watched: one that has not returned within the limit is reported as
// hung ("hung CALL") and ends the client with exit code 4, since a screen reader whose call never
// returns has lost the window for good, and the steps after it could tell nothing.

#include <chrono>
#include <functional>

#include "uia_way.h"

std::unique_ptr<uia_way> watched(std::unique_ptr<uia_way> way, std::chrono::milliseconds limit,
                                 std::function<void(const char* call)> hung);
