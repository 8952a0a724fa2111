/*
 * Turns numbers and times into text, and trims, splits and cuts strings. The two display-width
 * functions share one measure: a character of two or more bytes counts 1, a single byte 0.5. Both
 * step through the text with charBytes, so they cut between characters and stop at the end even if
 * the last one is incomplete.
 */
#include "core/util/Util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/Clock.h"

namespace {

std::string cutPrintf(size_t limit, const char* fmt, long long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    std::string s(buf);
    // limit counts a closing NUL, so 9 leaves 8 characters: 123456789 becomes "12345678". A minus
    // sign counts too.
    if (s.size() > limit - 1) s.resize(limit - 1);
    return s;
}

// Byte count of the character at p, never past end.
size_t charBytes(const char* p, const char* end) {
    size_t n = static_cast<size_t>(bytesOfWord(*p));
    size_t left = static_cast<size_t>(end - p);
    return n < left ? n : left;
}

}  // namespace

std::string int2string(int value) { return cutPrintf(9, "%lld", value); }

std::string llong2string(long long value) { return cutPrintf(19, "%lld", value); }

std::string int2decimal(long long value) { return std::to_string(value); }

std::string lowToUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// lrand48 gives 0 to 2^31 - 1, so dividing by 2^31 keeps the fraction below 1.
double random(double low, double high) { return low + (high - low) * static_cast<double>(lrand48()) / 2147483648.0; }

std::string time2str(long seconds) {
    time_t t = static_cast<time_t>(seconds);
    struct tm tmv;
    if (!localtime_r(&t, &tmv)) return std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday,
                  tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
    return buf;
}

int gettime() { return static_cast<int>(eng::Clock::nowSeconds()); }

std::string getHourMinute() {
    std::string s = time2str(gettime());
    // Characters 11 to 15 of "YYYY-MM-DD hh:mm:ss"; the size check covers the empty text of a
    // failed conversion.
    return s.size() >= 16 ? s.substr(11, 5) : std::string();
}

int64_t getCurrentTime() { return eng::Clock::nowMillis(); }

int bytesOfWord(char first) {
    unsigned char c = static_cast<unsigned char>(first);
    if (!(c & 0x80)) return 1;
    int n = 0;
    // Counts the leading 1 bits: 0xE4 is 11100100 and gives 3.
    for (int bit = 7; bit >= 0 && (c & (1u << bit)); --bit) ++n;
    return n == 1 ? 1 : n;
}

void splitLongString(const char* source, char* out, int size, int width, const char* separator) {
    if (!out || size <= 0) return;
    // Zeroing it all keeps out terminated wherever the copy stops, as used never exceeds size - 1.
    std::memset(out, 0, static_cast<size_t>(size));
    if (!source) return;
    if (!separator) separator = "";
    const size_t cap = static_cast<size_t>(size) - 1;
    const size_t sepLen = std::strlen(separator);
    const char* end = source + std::strlen(source);
    size_t used = 0;
    double running = 0.0;
    for (const char* p = source; p < end;) {
        size_t n = charBytes(p, end);
        // Tested before the next character is measured: at width 2 a line takes three single-byte
        // characters or two multi-byte ones.
        if (running + 0.5 >= static_cast<double>(width)) {
            if (used + sepLen > cap) return;
            std::memcpy(out + used, separator, sepLen);
            used += sepLen;
            running = 0.0;
        }
        // A character that does not fit whole is left out.
        if (used + n > cap) return;
        std::memcpy(out + used, p, n);
        used += n;
        running += n >= 2 ? 1.0 : 0.5;
        p += n;
    }
}

std::string ltrim(std::string text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first);
}

std::string rtrim(std::string text) {
    size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) return std::string();
    return text.substr(0, last + 1);
}

std::string int2Coin(int value) {
    if (value < 0) return int2string(value);
    std::vector<int> groups;
    // Collects groups from the right: 1234567 gives 567, then 234, and leaves 1. Reading them
    // backwards gives "1,234,567"; %03d keeps the zeros of "1,005".
    while (value >= 1000) {
        groups.push_back(value % 1000);
        value /= 1000;
    }
    std::string out = int2string(value);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ",%03d", *it);
        out += buf;
    }
    return out;
}

void splitToVector(const char* source, std::vector<std::string>& list, const char* separator) {
    if (!source) source = "";
    // An empty separator would match without moving p on, so the loop would not end.
    if (!separator || !*separator) {
        list.emplace_back(source);
        return;
    }
    const size_t sepLen = std::strlen(separator);
    const char* p = source;
    for (const char* hit; (hit = std::strstr(p, separator)) != nullptr; p = hit + sepLen)
        list.emplace_back(p, static_cast<size_t>(hit - p));
    // The rest after the last separator, possibly empty: "a,b," gives "a", "b" and "".
    list.emplace_back(p);
}

std::string splitHeadString(const char* source, unsigned int width, const char* suffix) {
    if (!source) return " ";
    // The first line as the line splitter would cut it, without its buffer limit.
    const char* end = source + std::strlen(source);
    double running = 0.0;
    for (const char* p = source; p < end;) {
        // Reached only with a character still to come, so a text that just fills the width gets no
        // suffix: at width 2 "abc" stays whole and "abcd" becomes "abc" plus the suffix.
        if (running + 0.5 >= static_cast<double>(width)) return std::string(source, p) + (suffix ? suffix : "");
        size_t n = charBytes(p, end);
        running += n >= 2 ? 1.0 : 0.5;
        p += n;
    }
    return source;
}
