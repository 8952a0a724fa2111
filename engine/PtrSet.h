#pragma once
// A set of pointers in one flat table (linear probing, erase by shifting
// back): after it has grown, inserting and erasing allocate nothing. Null
// is not a member.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class PtrSet {
public:
    bool contains(const void* p) const {
        if (!p || m_size == 0) return false;
        for (size_t i = slot(p);; i = (i + 1) & mask()) {
            if (m_slots[i] == p) return true;
            if (!m_slots[i]) return false;
        }
    }
    size_t count(const void* p) const { return contains(p) ? 1 : 0; }
    // True when it was not there.
    bool insert(const void* p) {
        if (!p) return false;
        if ((m_size + 1) * 2 > m_slots.size()) grow();
        size_t i = slot(p);
        for (; m_slots[i]; i = (i + 1) & mask())
            if (m_slots[i] == p) return false;
        m_slots[i] = p;
        ++m_size;
        return true;
    }
    // True when it was there.
    bool erase(const void* p) {
        if (!p || m_size == 0) return false;
        size_t i = slot(p);
        for (; m_slots[i] != p; i = (i + 1) & mask())
            if (!m_slots[i]) return false;
        // Moves later members of the run back into the hole.
        for (size_t j = (i + 1) & mask(); m_slots[j]; j = (j + 1) & mask()) {
            size_t home = slot(m_slots[j]);
            // j's member may fill i unless its home lies in (i, j].
            bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (between) continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = nullptr;
        --m_size;
        return true;
    }
    void clear() {
        for (auto& s : m_slots) s = nullptr;
        m_size = 0;
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    size_t mask() const { return m_slots.size() - 1; }
    size_t slot(const void* p) const {
        uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 20) & mask();
    }
    void grow() {
        std::vector<const void*> old(m_slots.empty() ? 64 : m_slots.size() * 2, nullptr);
        old.swap(m_slots);
        m_size = 0;
        for (const void* p : old)
            if (p) insert(p);
    }

    std::vector<const void*> m_slots;  // size a power of two, at most half full
    size_t m_size = 0;
};

}  // namespace eng
