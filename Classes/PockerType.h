#pragma once
// One hint pattern of the card rules: the card ints of a pair (two) or of a
// three-card row, held in place, so a search makes no allocation per
// pattern. Reads like a std::vector<int> and converts to one.
#include <cstddef>
#include <initializer_list>
#include <vector>

class pockerType {
public:
    enum { kCapacity = 3 };
    using value_type = int;
    using iterator = int*;
    using const_iterator = const int*;

    pockerType() = default;
    // The first three cards; any more are not kept.
    pockerType(std::initializer_list<int> cards) {
        for (int c : cards) push_back(c);
    }
    pockerType(const std::vector<int>& cards) {
        for (int c : cards) push_back(c);
    }
    operator std::vector<int>() const { return std::vector<int>(begin(), end()); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int* begin() { return m_cards; }
    int* end() { return m_cards + m_size; }
    const int* begin() const { return m_cards; }
    const int* end() const { return m_cards + m_size; }
    int& operator[](size_t i) { return m_cards[i]; }
    int operator[](size_t i) const { return m_cards[i]; }
    int front() const { return m_cards[0]; }
    int back() const { return m_cards[m_size - 1]; }
    // A fourth card is not kept.
    void push_back(int card) {
        if (m_size < kCapacity) m_cards[m_size++] = card;
    }
    void clear() { m_size = 0; }

    friend bool operator==(const pockerType& a, const pockerType& b) {
        if (a.m_size != b.m_size) return false;
        for (size_t i = 0; i < a.m_size; ++i)
            if (a.m_cards[i] != b.m_cards[i]) return false;
        return true;
    }
    friend bool operator!=(const pockerType& a, const pockerType& b) { return !(a == b); }

private:
    int m_cards[kCapacity] = {0, 0, 0};
    size_t m_size = 0;
};
