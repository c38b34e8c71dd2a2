#ifndef VEK_COMMAND_BITSET_H
#define VEK_COMMAND_BITSET_H

// N bits in N/8 bytes: bit n is bit (n mod 8) of byte n/8.

#include <cstddef>
#include <cstring>

namespace Common {

template <std::size_t N>
class bitset {
    static_assert(N % 8 == 0, "whole bytes");

public:
    bitset() { clear(); }

    std::size_t size() const { return N; }
    void clear() { std::memset(m_bytes, 0, sizeof m_bytes); }
    // Bits beyond N are ignored.
    void set(std::size_t n, bool value = true) {
        if (n >= N)
            return;
        unsigned char mask = static_cast<unsigned char>(1u << (n % 8));
        if (value)
            m_bytes[n / 8] = static_cast<unsigned char>(m_bytes[n / 8] | mask);
        else
            m_bytes[n / 8] = static_cast<unsigned char>(m_bytes[n / 8] & ~mask);
    }
    void reset(std::size_t n) { set(n, false); }
    bool test(std::size_t n) const { return n < N && (m_bytes[n / 8] >> (n % 8)) & 1u; }
    bool operator[](std::size_t n) const { return test(n); }
    std::size_t count() const {
        std::size_t c = 0;
        for (std::size_t n = 0; n < N; ++n)
            c += test(n) ? 1 : 0;
        return c;
    }
    bool any() const { return count() != 0; }
    const unsigned char* bytes() const { return m_bytes; }

private:
    unsigned char m_bytes[N / 8];
};

} // namespace Common

#endif
