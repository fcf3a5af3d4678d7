#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/language_tables.h"

namespace bexlan {

// The Windows "ANSI" code page that text files without a byte-order mark are read in when
// they are not valid UTF-8. Each language brings its own.
enum class CodePage { Windows1254, Big5 /* code page 950 */, Windows1252 };

// Turkish 1254, Traditional Chinese 950, English 1252.
CodePage CodePageForLanguage(Language language);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Wide text (UTF-32 on this system, as C libraries such as hidapi hand it out) to UTF-8; a
// value that is no Unicode scalar value becomes U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Bytes in `codePage` to UTF-8; a byte or pair the code page does not define becomes U+FFFD.
std::string DecodeCodePage(std::span<const uint8_t> bytes, CodePage codePage);

// UTF-8 to bytes in `codePage`; nullopt when a character has no form in it, so the caller
// can fall back to an encoding that loses nothing.
std::optional<std::string> EncodeCodePage(std::string_view utf8, CodePage codePage);

// `text` made safe to quote in a one-line message: control characters become "\n", "\t",
// "\r" or "\x1b", a backslash "\\", and bytes that are not well-formed UTF-8 "\xNN".
// Letters of every script stay as they are.
std::string EscapeForMessage(std::string_view text);

// `text` as a message quotes a name or an argument: EscapeForMessage, with "'" as "\'",
// between single quotes, so where it starts and ends is never in doubt.
std::string QuoteForMessage(std::string_view text);

// Compares two names the way INI keys and language codes are matched: ASCII letters without
// regard to case, every other byte as it is.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace bexlan
