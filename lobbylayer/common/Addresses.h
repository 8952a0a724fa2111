#pragma once
// Checks on texts that come from outside before the client acts on them.
#include <string>

// True for an address that starts with "http://" or "https://" (any case).
bool isWebAddress(const std::string& text);
// The value of a whole decimal number (an optional '-' and 1 to 9 digits);
// false for anything else.
bool parseWholeNumber(const std::string& text, int& out);
