// How case_runner writes a result and sums all results into one digest, the
// same on every platform the engine is built for: no C run-time formatting
// (printf's %a and std::to_chars differ, or are missing, between them) and
// no number parsing beyond strtod.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace case_results {

inline std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every NaN counts as the one quiet NaN: the sign and payload of a NaN the
// arithmetic makes differ between processors (x86 sets the sign, Arm and
// WebAssembly do not) and carry no answer.
inline std::uint64_t canonicalBits(double value)
{
    return value != value ? UINT64_C(0x7ff8000000000000) : bitsOf(value);
}

// Hexadecimal floating-point text of the value, exact: "1.8p+1" for 3,
// "-0p+0", "0.0000000000001p-1022" for the least subnormal, "inf", "nan".
// The form std::chars_format::hex gives, written out here because not every
// platform's C++ library has it.
inline std::string hexText(double value)
{
    const std::uint64_t bits = bitsOf(value);
    const bool negative = (bits >> 63) != 0;
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t fraction = bits & ((UINT64_C(1) << 52) - 1);
    if (biasedExponent == 0x7ff)
        return fraction != 0 ? "nan" : (negative ? "-inf" : "inf");
    std::string text = negative ? "-" : "";
    if (biasedExponent == 0 && fraction == 0)
        return text + "0p+0";
    text += biasedExponent == 0 ? '0' : '1';
    int digits = 13;
    while (digits > 0 && (fraction & 0xf) == 0) {
        fraction >>= 4;
        --digits;
    }
    if (digits > 0) {
        text += '.';
        for (int i = digits - 1; i >= 0; --i)
            text += "0123456789abcdef"[(fraction >> (4 * i)) & 0xf];
    }
    const int exponent = biasedExponent == 0 ? -1022 : biasedExponent - 1023;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

// FNV-1a over 64 bits of every result code and the bits of every output, in
// case order, each as little-endian bytes.
class Digest {
public:
    void addCode(int code) { addBytes(static_cast<std::uint32_t>(code), 4); }
    void addValue(double value) { addBytes(canonicalBits(value), 8); }
    std::uint64_t value() const { return hash_; }

    std::string text() const
    {
        std::string hex(16, '0');
        for (int i = 0; i < 16; ++i)
            hex[static_cast<std::size_t>(15 - i)] = "0123456789abcdef"[(hash_ >> (4 * i)) & 0xf];
        return hex;
    }

private:
    void addBytes(std::uint64_t word, int count)
    {
        for (int i = 0; i < count; ++i) {
            hash_ ^= (word >> (8 * i)) & 0xff;
            hash_ *= UINT64_C(0x100000001b3);
        }
    }

    std::uint64_t hash_ = UINT64_C(0xcbf29ce484222325);
};

} // namespace case_results
