/*
 * Computes SHA-256 in one pass over a byte span: whole 64-byte blocks go straight to compress, and
 * the remainder is padded in a local buffer of one or two blocks before the last compress calls.
 * compress updates the eight-word state in place, so blocks must be fed in order. The digest is
 * the state written out big-endian, and the hex helpers turn it to and from 64 digits, parsing
 * either case through HexDigitValue.
 */
#include "formats/sha256.h"

#include <bit>

namespace bexlan {
namespace {

// The 64 round constants of SHA-256 (FIPS 180-4), one added in each round of compress, indexed by
// round number.
constexpr std::array<uint32_t, 64> kRoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using State = std::array<uint32_t, 8>;

// Mixes one 64-byte block into state: the block becomes a 64-word message schedule, 64 rounds run
// on a working copy, and the copy is added back, all modulo 2^32 through uint32_t wrap-around.
// block must point at 64 readable bytes.
void compress(State& state, const uint8_t* block)
{
    std::array<uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Words are read big-endian: the bytes 0x01 0x02 0x03 0x04 give 0x01020304.
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
    }
    // Each later word depends on four earlier ones, so the schedule must be filled in increasing
    // order.
    for (std::size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    State v = state;
    for (std::size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = std::rotr(v[4], 6) ^ std::rotr(v[4], 11) ^ std::rotr(v[4], 25);
        const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t t1 = v[7] + s1 + choice + kRoundConstants[i] + w[i];
        const uint32_t s0 = std::rotr(v[0], 2) ^ std::rotr(v[0], 13) ^ std::rotr(v[0], 22);
        const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const uint32_t t2 = s0 + majority;
        // Shifts the working words down one place: the new first word is t1 + t2 and the new fifth
        // is the old fourth plus t1.
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    // Adding rather than replacing carries every earlier block into the result.
    for (std::size_t i = 0; i < 8; ++i) {
        state[i] += v[i];
    }
}

} // namespace

Sha256Digest Sha256(std::span<const uint8_t> bytes)
{
    // The standard's initial hash value; every call starts from it, so nothing is kept between
    // calls.
    State state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::size_t done = 0;
    // Comparing the bytes left cannot underflow, since done never passes bytes.size().
    for (; bytes.size() - done >= 64; done += 64) {
        compress(state, bytes.data() + done);
    }
    // The rest, a 1 bit, zeros, and the length in bits, big-endian, in one or two blocks.
    std::array<uint8_t, 128> tail{};
    const std::size_t rest = bytes.size() - done;
    for (std::size_t i = 0; i < rest; ++i) {
        tail[i] = bytes[done + i];
    }
    tail[rest] = 0x80;
    // One block while the remainder, the 0x80 byte and the 8 length bytes fit in 64: 55 bytes fit
    // (55+1+8), 56 need 128. Bytes between stay zero from tail{}.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    // The length in bits goes in the last 8 bytes, lowest byte last: 3 bytes give 24 bits, so
    // tail[63] becomes 0x18.
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    for (std::size_t at = 0; at < tailSize; at += 64) {
        compress(state, tail.data() + at);
    }
    Sha256Digest digest{};
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<uint8_t>(state[i] >> (24 - 8 * k));
        }
    }
    return digest;
}

std::string Sha256Hex(const Sha256Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const uint8_t byte : digest) {
        // High nibble first, so the byte 0xA5 gives "a5".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

bool ParseSha256Hex(std::string_view text, Sha256Digest& digest)
{
    // Anything but exactly 64 characters fails before digest is touched.
    if (text.size() != 2 * digest.size()) {
        return false;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        // A bad digit returns false with the pairs before it already written into digest.
        if (high < 0 || low < 0) {
            return false;
        }
        digest[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace bexlan
