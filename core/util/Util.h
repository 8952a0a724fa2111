#pragma once
// Free helpers: number and time texts, trimming, splitting and the
// display-width cut used for nicknames on labels.
#include <cstdint>
#include <string>
#include <vector>

// Decimal, cut to at most 8 characters (saved-settings keys rely on the cut).
std::string int2string(int value);
// Decimal, cut to at most 18 characters.
std::string llong2string(long long value);
// Full decimal, never cut: for request values and signatures.
std::string int2decimal(long long value);

std::string lowToUpper(std::string text);
// low <= result < high (when low < high), from lrand48.
double random(double low, double high);

// Local time "YYYY-MM-DD hh:mm:ss".
std::string time2str(long seconds);
// Seconds since the epoch, from the engine clock.
int gettime();
// "hh:mm" of now.
std::string getHourMinute();
// Milliseconds since the epoch, from the engine clock.
int64_t getCurrentTime();

// Byte length of the UTF-8 character that starts with this byte.
int bytesOfWord(char first);
// Copies source into out (size bytes, always NUL-terminated), inserting the
// separator wherever a line of the given display width is full.
void splitLongString(const char* source, char* out, int size, int width, const char* separator);

// Copies without the leading / trailing ' ' (only 0x20); a text of spaces
// only gives the empty text.
std::string ltrim(std::string text);
std::string rtrim(std::string text);
// Groups of three digits joined by ","; a negative value is not grouped.
std::string int2Coin(int value);
// Appends the pieces between separators to list (not cleared first).
void splitToVector(const char* source, std::vector<std::string>& list, const char* separator);
// The source when it fits the display width, else its first line and the suffix.
std::string splitHeadString(const char* source, unsigned int width, const char* suffix);
