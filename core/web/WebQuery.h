#pragma once
// Query values of the web addresses.
#include <string>

// Percent-encodes every byte but A-Z a-z 0-9 - . _ ~.
std::string percentEncode(const std::string& value);
