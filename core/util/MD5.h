#pragma once
// MD5 message digest (RFC 1321).
#include <cstddef>
#include <cstdint>
#include <string>

class CMD5 {
public:
    CMD5() { MD5Init(); }

    void MD5Init();
    void MD5Update(const unsigned char* input, size_t length);
    // Writes the 16 digest bytes, then wipes the context and starts afresh.
    void MD5Final(unsigned char digest[16]);

private:
    void MD5Transform(uint32_t state[4], const unsigned char block[64]);
    static void Encode(unsigned char* output, const uint32_t* input, size_t length);
    static void Decode(uint32_t* output, const unsigned char* input, size_t length);
    static void MD5_memcpy(unsigned char* output, const unsigned char* input, size_t length);
    static void MD5_memset(unsigned char* output, int value, size_t length);

    uint32_t m_state[4];
    uint32_t m_count[2];  // bits, low word first
    unsigned char m_buffer[64];
};

class CMD5Encrypt {
public:
    // The digest of the bytes up to the first NUL, as 32 lower-case hex digits.
    static std::string EncryptData(unsigned char* text);
    static std::string EncryptData(const char* text);
    // The digest of all bytes of the text (NUL bytes included).
    static std::string EncryptData(const std::string& text);
};
