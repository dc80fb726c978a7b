// Small helpers shared by the network library's tests.
#pragma once

#include "bytebuffer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Turns "0aff" into {10, 255}. A single "-" stands for no bytes, and an odd last digit is ignored.
inline std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    if (hex == "-") {
        return out;
    }
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline std::vector<uint8_t> Contents(const CByteBuffer& b)
{
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize());
}

inline void Fill(CByteBuffer& b, const std::vector<uint8_t>& v)
{
    b.Reset();
    if (!v.empty()) {
        b.Append(v.data(), static_cast<unsigned>(v.size()));
    }
}

// The same seed gives the same bytes on each run, and the unsigned arithmetic wraps by definition.
// Bits 16 to 23 are used because the lowest bits of such a generator repeat after a few steps.
inline std::vector<uint8_t> Pattern(size_t n, unsigned seed)
{
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

inline std::vector<uint8_t> Bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text));
}

// v += w (without vector::insert, which GCC 12 warns about wrongly).
inline void AppendTo(std::vector<uint8_t>& v, const std::vector<uint8_t>& w)
{
    // w must not be v itself, as the resize would change its size too. The old size marks where
    // the new bytes go.
    size_t n = v.size();
    v.resize(n + w.size());
    if (!w.empty()) {
        memcpy(&v[n], w.data(), w.size());
    }
}
