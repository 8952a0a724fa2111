// Texts from the server and the platform that the screens act on: a goods id
// is taken only as a whole decimal number, an address only as a web page.
#include <cstdint>
#include <string>

#include "fuzz/FuzzEnv.h"
#include "lobbylayer/common/Addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    int value = 0;
    if (parseWholeNumber(input, value)) {
        // What was taken reads back as the same digits, leading zeros aside.
        const std::string digits = input[0] == '-' ? input.substr(1) : input;
        FUZZ_CHECK(!digits.empty() && digits.size() <= 9);
        FUZZ_CHECK(std::to_string(value < 0 ? -static_cast<long>(value) : value) ==
                   std::to_string(std::stol(digits)));
    }
    if (isWebAddress(input)) {
        const std::string head = input.substr(0, 8);
        FUZZ_CHECK(head.size() >= 7 && (head[0] == 'h' || head[0] == 'H'));
    }
    return 0;
}
