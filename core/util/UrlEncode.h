#pragma once
// Percent-encoding of a query value (RFC 3986): every byte but the
// unreserved A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex).
#include <string>

std::string urlEncode(const std::string& value);
