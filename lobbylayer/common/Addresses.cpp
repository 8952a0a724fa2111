/*
 * Tests texts character by character and writes a parsed number out only once the whole text has
 * passed.
 */
#include "lobbylayer/common/Addresses.h"

#include <strings.h>

bool isWebAddress(const std::string& text) {
    return strncasecmp(text.c_str(), "http://", 7) == 0 || strncasecmp(text.c_str(), "https://", 8) == 0;
}

bool parseWholeNumber(const std::string& text, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digits = text.size() - i;
    // Nine digits reach at most 999999999, which fits an int; "-" alone has no digits and fails.
    if (digits == 0 || digits > 9) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}
