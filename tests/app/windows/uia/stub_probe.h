#pragma once

// Whether a function of a Windows library is one of Wine's unimplemented stubs, which end the
// process that calls them (after starting a debugger): asked of a child process, this program run
// as "uia_client probe FUNCTION", which calls it under a filter that ends it with exit code 3.

#include <string>

bool is_wine_stub(const std::string& function);
// The child's side: calls the function, exits 3 if it raised instead of returning.
int probe(const std::string& function);
