/*
 * Converts text between UTF-8, UTF-16, 32-bit wide text and the Windows code pages, and escapes
 * text for one-line messages. One strict decoder, decodeUtf8, drives validation, sanitizing,
 * UTF-16 output and escaping. Each byte it rejects costs exactly one step and becomes U+FFFD or
 * "\xNN". Code-page work goes through iconv via Converter, which owns the descriptor; after a
 * conversion error it must be reset before conversion goes on.
 */
#include "text/text_codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace bexlan {
namespace {

// U+FFFD, written in place of any byte or unit that cannot be carried over.
constexpr char32_t kReplacement = 0xFFFD;

// Picks 1 to 4 bytes by range and does no range check of its own; callers pass only scalar values
// or kReplacement. Example: U+00E7 gives 0xC0|3 = 0xC3, then 0x80|0x27 = 0xA7.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Decodes the UTF-8 sequence at `pos`. Returns its length, or 0 when the byte there does not
// start a well-formed sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    // The lead byte fixes the length and the payload bits kept from it, and `minimum` is the
    // smallest value that length may encode.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte 0x80-0xBF or a byte 0xF8 and above cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is rejected rather than read past it.
    if (text.size() - pos < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds its low 6 bits.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF, and encoded
    // surrogates (ED A0 80 gives 0xD800).
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Windows1252 and any value outside the enum both map to "CP1252".
const char* iconvName(CodePage codePage)
{
    switch (codePage) {
    case CodePage::Windows1254:
        return "CP1254";
    case CodePage::Big5:
        return "CP950";
    case CodePage::Windows1252:
        break;
    }
    return "CP1252";
}

struct IconvCloser {
    // Deleter for unique_ptr, so the descriptor is closed when the Converter goes out of scope.
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// An iconv descriptor, closed on every path.
class Converter {
public:
    Converter(const char* to, const char* from)
    {
        // iconv_open reports failure as (iconv_t)-1. In that case m_cd stays null and valid() is
        // false.
        const iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            m_cd.reset(cd);
        }
    }

    bool valid() const { return m_cd != nullptr; }

    // Converts as much of [in, in + inLeft) as possible, appending to `out`. Returns 0, or
    // the errno that stopped it (EILSEQ or EINVAL) with `in` at the offending bytes.
    int convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        // Output goes through a 1024-byte buffer. E2BIG only means the buffer filled, so its bytes
        // are appended and the loop runs again.
        char buffer[1024];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            char* src = const_cast<char*>(in);
            const std::size_t result = iconv(m_cd.get(), &src, &inLeft, &dst, &dstLeft);
            // errno is saved at once, before the append can change it.
            const int failure = errno;
            // What iconv converted before an error is kept, so the caller loses only the bytes at
            // `in`.
            out.append(buffer, dst);
            in = src;
            // On full success iconv leaves inLeft at 0, which ends the loop and returns 0.
            if (result == static_cast<std::size_t>(-1) && failure != E2BIG) {
                return failure;
            }
        }
        return 0;
    }

    // A call with null input returns the descriptor to its initial shift state.
    void reset() { iconv(m_cd.get(), nullptr, nullptr, nullptr, nullptr); }

private:
    std::unique_ptr<void, IconvCloser> m_cd;
};

} // namespace

// English and any value outside the enum give Windows1252.
CodePage CodePageForLanguage(Language language)
{
    switch (language) {
    case Language::Turkish:
        return CodePage::Windows1254;
    case Language::TraditionalChinese:
        return CodePage::Big5;
    case Language::English:
        break;
    }
    return CodePage::Windows1252;
}

// Empty text is valid.
bool IsValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    char32_t codePoint = 0;
    while (pos < text.size()) {
        const std::size_t length = decodeUtf8(text, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

// Each rejected byte becomes one U+FFFD and the scan moves on by one byte. E2 82 at the end gives
// two replacements: E2 is cut off, and 82 alone starts nothing.
std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t codePoint = 0;
    while (pos < text.size()) {
        const std::size_t length = decodeUtf8(text, pos, codePoint);
        if (length == 0) {
            appendUtf8(out, kReplacement);
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A high surrogate followed by a low one is combined. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text)
{
    // Refuses to build where wchar_t is not 32 bits, since each unit is read as one code point.
    static_assert(sizeof(wchar_t) == sizeof(char32_t), "wchar_t holds UTF-32 here");
    std::string out;
    out.reserve(text.size());
    for (const wchar_t unit : text) {
        const auto codePoint = static_cast<char32_t>(unit);
        const bool scalar = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
        appendUtf8(out, scalar ? codePoint : kReplacement);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t codePoint = 0;
    while (pos < text.size()) {
        // A malformed byte is replaced and skipped on its own, as in SanitizeUtf8.
        std::size_t length = decodeUtf8(text, pos, codePoint);
        if (length == 0) {
            codePoint = kReplacement;
            length = 1;
        }
        pos += length;
        // Values past the BMP are split into a surrogate pair. 0x1F600 - 0x10000 = 0xF600 gives
        // D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
    }
    return out;
}

std::string DecodeCodePage(std::span<const uint8_t> bytes, CodePage codePage)
{
    std::string out;
    out.reserve(bytes.size());
    Converter converter("UTF-8", iconvName(codePage));
    if (!converter.valid()) {
        // No converter in this C library: keep what is plain ASCII and mark the rest.
        for (const uint8_t byte : bytes) {
            appendUtf8(out, byte < 0x80 ? char32_t{byte} : kReplacement);
        }
        return out;
    }
    const char* in = reinterpret_cast<const char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        // convert returns 0 only when every byte is used up.
        if (converter.convert(in, inLeft, out) == 0) {
            break;
        }
        // An undefined byte, or a lead byte cut off at the end: mark it and go on after it.
        appendUtf8(out, kReplacement);
        // Exactly one byte is skipped. For a double-byte pair with a bad second byte, that byte is
        // then tried again as a fresh start.
        ++in;
        --inLeft;
        // Clears any partial state left by the error before conversion resumes.
        converter.reset();
    }
    return out;
}

// Any failure yields nullopt and no partial output: no converter, a character with no form in the
// code page, or a UTF-8 sequence cut off at the end. Empty input gives "".
std::optional<std::string> EncodeCodePage(std::string_view utf8, CodePage codePage)
{
    Converter converter(iconvName(codePage), "UTF-8");
    if (!converter.valid()) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    if (converter.convert(in, inLeft, out) != 0) {
        return std::nullopt;
    }
    return out;
}

std::string EscapeForMessage(std::string_view text)
{
    // Escapes are written with lowercase hex digits.
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto hexByte = [](std::string& out, unsigned char byte) {
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    };
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t codePoint = 0;
    while (pos < text.size()) {
        const std::size_t length = decodeUtf8(text, pos, codePoint);
        // A rejected byte is shown by its raw value, so 0xFF becomes "\xff".
        if (length == 0) {
            hexByte(out, static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        if (codePoint == '\n') {
            out += "\\n";
        } else if (codePoint == '\t') {
            out += "\\t";
        } else if (codePoint == '\r') {
            out += "\\r";
        } else if (codePoint == '\\') {
            out += "\\\\";
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            hexByte(out, static_cast<unsigned char>(codePoint));
        } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
            // C1 controls: a terminal may act on them as on ESC sequences.
            out += "\\u00";
            out += kDigits[codePoint >> 4];
            out += kDigits[codePoint & 0x0F];
        } else {
            // Everything else is copied as its original bytes.
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

std::string QuoteForMessage(std::string_view text)
{
    std::string quoted = "'";
    // Apostrophes are escaped after EscapeForMessage has doubled every backslash, so "\'" cannot
    // be mistaken for an escaped backslash. For example it's becomes 'it\'s'.
    for (const char c : EscapeForMessage(text)) {
        if (c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Only A-Z is folded, so bytes of multi-byte UTF-8 letters must match exactly.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Different lengths are unequal before any byte is compared. "EN" matches "en".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace bexlan
