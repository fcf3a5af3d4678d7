#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bexlan {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 (FIPS 180-4) of `bytes`: the checksum a save journal and a backup's checksum file
// name a file's contents by, the same `sha256sum` prints.
Sha256Digest Sha256(std::span<const uint8_t> bytes);

// 64 lower-case hexadecimal digits.
std::string Sha256Hex(const Sha256Digest& digest);

// The digest of 64 hexadecimal digits of either case; false for anything else.
bool ParseSha256Hex(std::string_view text, Sha256Digest& digest);

// The value of a hexadecimal digit, either case; -1 for any other character.
int HexDigitValue(char c);

} // namespace bexlan
