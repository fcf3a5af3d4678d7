/*
 * Parses INI bytes into a vector of Line records and writes them back in the encoding they came
 * in. Parse picks the encoding from the byte-order mark, splits the text at CR, LF or CRLF and
 * feeds each line to appendLine. appendLine sorts each line into a section, an entry or a run of
 * verbatim text, and stores name and value offsets into the line's own text. Lookups go from
 * findValue to findSection, which uses a lazily rebuilt map of lower-case section names plus a
 * cache of the last query, and then to findEntry. SetString changes lines in place or inserts
 * them, and it must drop the map and the cache whenever header indices shift.
 */
#include "formats/ini_file.h"

#include <algorithm>

#include "formats/atomic_file.h"

namespace bexlan {
namespace {

constexpr std::size_t npos = std::string::npos;

// CR and LF are left out on purpose: they separate lines, so trim never has to remove them.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char asciiLower(char c)
{
    // Only A-Z change, so the bytes of multi-byte UTF-8 characters pass through untouched, and
    // non-ASCII letters compare with their case.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != npos;
}

// Each pair of bytes forms one unit. For example, 00 41 gives U+0041 when big-endian and U+4100
// when little-endian.
std::string decodeUtf16(std::span<const uint8_t> bytes, bool bigEndian)
{
    // An odd last byte is half a character and is dropped.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const uint8_t first = bytes[2 * i];
        const uint8_t second = bytes[2 * i + 1];
        units[i] = bigEndian ? static_cast<char16_t>(first << 8 | second)
                             : static_cast<char16_t>(second << 8 | first);
    }
    return Utf16ToUtf8(units);
}

// Each unit becomes two bytes: U+00E9 gives E9 00 little-endian and 00 E9 big-endian. Serialize
// writes the byte-order mark itself.
void appendUtf16(std::vector<uint8_t>& out, std::string_view text, bool bigEndian)
{
    const std::u16string units = Utf8ToUtf16(text);
    out.reserve(out.size() + 2 * units.size());
    for (const char16_t unit : units) {
        const auto high = static_cast<uint8_t>(unit >> 8);
        const auto low = static_cast<uint8_t>(unit & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
}

// Letters give 10-35, so a letter stops a number as soon as its value reaches the base ('g' gives
// 16 in hexadecimal). The value 99 is above every base ParseProfileInt uses.
int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

// Only one pair is removed, and only when both ends match: "'a\"" and a lone quote come back
// unchanged.
std::string_view stripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool startsWithMark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
           bytes.starts_with("\xEF\xBB\xBF");
}

} // namespace

// Arithmetic is in uint32_t, so overflow wraps: "4294967297" gives 1, and "-0x10" gives 0u - 16,
// which reads back as -16. A text of blanks alone is not empty, so it gives 0 rather than the
// fallback.
int32_t ParseProfileInt(std::string_view text, int32_t fallback)
{
    if (text.empty()) {
        return fallback;
    }
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    uint32_t base = 10;
    // The prefix is only seen right after the sign, and only in lower case. "0X1F" reads the '0'
    // in decimal, stops at 'X' and gives 0. "0x" with no digits after it also gives 0.
    if (pos + 1 < text.size() && text[pos] == '0') {
        switch (text[pos + 1]) {
        case 'x':
            base = 16;
            break;
        case 'b':
            base = 2;
            break;
        case 'o':
            base = 8;
            break;
        default:
            break;
        }
        if (base != 10) {
            pos += 2;
        }
    }
    uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos]);
        if (digit >= static_cast<int>(base)) {
            break;
        }
        value = value * base + static_cast<uint32_t>(digit);
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int32_t>(value);
}

IniFile::IniFile(TextEncoding encoding) : m_encoding(encoding) {}

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiLower);
    return out;
}

// `part` must point into `whole`. An offset is stored rather than a view because moving a short
// std::string can move its characters.
uint32_t offsetIn(std::string_view whole, std::string_view part)
{
    return static_cast<uint32_t>(part.data() - whole.data());
}

} // namespace

// Blank lines are dropped. A comment or a line without '=' joins the Verbatim line before it with
// CRLF, so a run of them becomes a single Line.
void IniFile::appendLine(std::string_view line)
{
    const std::string_view content = trim(line);
    if (content.empty()) {
        return;
    }
    const bool section = content.front() == '[';
    // A leading '[' makes a section even without a closing ']'. In "a=b=c" the first '=' splits
    // the line, so the value is "b=c".
    const std::size_t equals = section || content.front() == ';' ? npos : content.find('=');
    if (!section && equals == npos) {
        if (!m_lines.empty() && m_lines.back().kind == LineKind::Verbatim) {
            m_lines.back().text += "\r\n";
            m_lines.back().text += line;
        } else {
            m_lines.push_back(Line{LineKind::Verbatim, std::string(line)});
        }
        return;
    }
    // The offsets are taken against parsed.text, the copy kept in the Line. body is trimmed
    // exactly like content, so `equals` is still the right index into it.
    Line parsed{section ? LineKind::Section : LineKind::Entry, std::string(line)};
    const std::string_view stored = parsed.text;
    const std::string_view body = trim(stored);
    std::string_view name;
    if (section) {
        const std::size_t close = body.find(']');
        // With no ']' the name runs to the end: "[abc" gives "abc". "[]" gives an empty name.
        name = trim(body.substr(1, close == npos ? npos : close - 1));
    } else {
        name = trim(body.substr(0, equals));
        const std::string_view value = trim(body.substr(equals + 1));
        parsed.valueStart = offsetIn(stored, value);
        parsed.valueLength = static_cast<uint32_t>(value.size());
    }
    parsed.nameStart = offsetIn(stored, name);
    parsed.nameLength = static_cast<uint32_t>(name.size());
    m_lines.push_back(std::move(parsed));
    // Every appended line marks the map stale and clears the last query.
    m_sectionsValid = false;
    forgetLastQuery();
}

// The two UTF-16 marks are checked before the UTF-8 mark. Text without a mark is kept as it is
// when it is valid UTF-8. Otherwise it is decoded with `ansi`, and the code page is remembered so
// that Serialize encodes back into it.
IniFile IniFile::Parse(std::span<const uint8_t> bytes, CodePage ansi)
{
    IniFile file(TextEncoding::Ansi);
    std::string text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        file.m_encoding = TextEncoding::Utf16Le;
        text = decodeUtf16(bytes.subspan(2), false);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        file.m_encoding = TextEncoding::Utf16Be;
        text = decodeUtf16(bytes.subspan(2), true);
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        file.m_encoding = TextEncoding::Utf8Bom;
        const auto rest = bytes.subspan(3);
        text =
            SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    } else {
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (IsValidUtf8(raw)) {
            text = raw;
        } else {
            file.m_ansiCodePage = ansi;
            text = DecodeCodePage(bytes, ansi);
        }
    }

    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == npos) {
            end = text.size();
        }
        // "a\r\nb" ends the first line at 1, and the next line starts at 3. A "\n\r" pair counts
        // as two breaks, and the empty line between them is dropped by appendLine.
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++start;
        }
        file.appendLine(line);
    }
    // The text is no longer needed once it is split; give its memory back before the caller
    // goes on.
    std::string().swap(text);
    return file;
}

Result<IniFile> IniFile::Load(const std::filesystem::path& path, CodePage ansi)
{
    const auto bytes = ReadFileBytes(path, kMaxIniFileBytes);
    if (!bytes) {
        return bytes.error();
    }
    return Parse(*bytes, ansi);
}

Status IniFile::Save(const std::filesystem::path& path) const
{
    return WriteFileAtomically(path, Serialize());
}

void IniFile::forgetLastQuery() const
{
    // No section name holds a line break, so this query has no section.
    m_lastQuery = "\n";
    m_lastAnswer = npos;
}

// The cache is keyed on the query exactly as asked, so " Foo" and "foo" are cached apart even
// though the map treats them as one name. try_emplace keeps the first of any duplicate headers.
std::size_t IniFile::findSection(std::string_view section) const
{
    if (m_sectionsValid && section == m_lastQuery) {
        return m_lastAnswer;
    }
    if (!m_sectionsValid) {
        m_sections.clear();
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == LineKind::Section) {
                m_sections.try_emplace(lowerAscii(m_lines[i].name()), i);
            }
        }
        m_sectionsValid = true;
    }
    const auto found = m_sections.find(lowerAscii(trim(section)));
    m_lastQuery = section;
    m_lastAnswer = found == m_sections.end() ? npos : found->second;
    return m_lastAnswer;
}

std::size_t IniFile::findEntry(std::size_t header, std::string_view key) const
{
    const std::string_view wanted = trim(key);
    // The search stops at the next header, so entries under a later duplicate of the section are
    // never found.
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            break;
        }
        if (line.kind == LineKind::Entry && EqualIgnoringAsciiCase(line.name(), wanted)) {
            return i;
        }
    }
    return npos;
}

std::size_t IniFile::sectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != LineKind::Section) {
        ++i;
    }
    return i;
}

std::optional<std::string_view> IniFile::findValue(std::string_view section,
                                                   std::string_view key) const
{
    const std::size_t header = findSection(section);
    if (header == npos) {
        return std::nullopt;
    }
    const std::size_t entry = findEntry(header, key);
    if (entry == npos) {
        return std::nullopt;
    }
    return m_lines[entry].value();
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const auto value = findValue(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// The fallback is returned as given, with its quotes left on.
std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const
{
    const auto value = findValue(section, key);
    return std::string(value ? stripQuotes(*value) : fallback);
}

// An empty value, or a value of "" in quotes, reaches ParseProfileInt as empty and so gives the
// fallback.
int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t fallback) const
{
    const auto value = findValue(section, key);
    return value ? ParseProfileInt(stripQuotes(*value), fallback) : fallback;
}

Status IniFile::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionName = SanitizeUtf8(trim(section));
    const std::string keyName = SanitizeUtf8(trim(key));
    // Emptiness is tested first, so calling front() on keyName is only reached when the name has
    // characters.
    if (sectionName.empty() || keyName.empty() || hasLineBreak(sectionName) ||
        hasLineBreak(keyName) || sectionName.find(']') != npos || keyName.find('=') != npos ||
        keyName.front() == '[' || keyName.front() == ';') {
        return MakeError(std::errc::invalid_argument,
                         "the key \"" + EscapeForMessage(key) + "\" of section \"" +
                             EscapeForMessage(section) + "\" cannot be stored in an INI file");
    }
    std::string text = SanitizeUtf8(value);
    // CR and LF become spaces before trimming, so "a\nb" is stored as "a b". The text after '='
    // keeps its own blanks, while the offsets cover only the trimmed value.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string trimmedValue(trim(text));

    // This call leaves the map valid, so a new header can be added to it directly. The cache is
    // cleared because it holds npos for this name.
    std::size_t header = findSection(sectionName);
    if (header == npos) {
        m_lines.push_back(Line{LineKind::Section, "[" + sectionName + "]", 1,
                               static_cast<uint32_t>(sectionName.size())});
        header = m_lines.size() - 1;
        m_sections.try_emplace(lowerAscii(sectionName), header);
        forgetLastQuery();
    }
    // The value's offset: the text after '=' is stored as given, so the trimmed value sits
    // where its leading blanks end.
    const auto entryLine = [&](std::string_view name) {
        std::string line(name);
        line += '=';
        // For example, with name "k" and text "  5 ", lead is 2, valueStart is 2 + 2 = 4 and the
        // length is 1, which gives "5". A text of blanks alone gives an empty value at the end of
        // the line.
        const std::size_t lead = text.find_first_not_of(" \t\v\f");
        const auto valueStart =
            static_cast<uint32_t>(line.size() + (lead == npos ? text.size() : lead));
        line += text;
        return Line{LineKind::Entry,
                    std::move(line),
                    0,
                    static_cast<uint32_t>(name.size()),
                    valueStart,
                    static_cast<uint32_t>(trimmedValue.size())};
    };
    if (const std::size_t entry = findEntry(header, keyName); entry != npos) {
        Line& line = m_lines[entry];
        // The name is copied first because name() views line.text, which the assignment replaces.
        const std::string name(line.name());
        line = entryLine(name);
        return {};
    }
    const std::size_t end = sectionEnd(header);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(end), entryLine(keyName));
    // An insert at the very end moves no header, so the map and the cache stay valid.
    if (end + 1 != m_lines.size()) {
        m_sectionsValid = false; // later sections moved down
        forgetLastQuery();
    }
    return {};
}

bool IniFile::HasSection(std::string_view section) const
{
    return findSection(section) != npos;
}

std::vector<uint8_t> IniFile::Serialize() const
{
    std::string text;
    // The length is summed first so the text is allocated only once. Every line, the last
    // included, gets its own CRLF.
    std::size_t length = 0;
    for (const Line& line : m_lines) {
        length += line.text.size() + 2;
    }
    text.reserve(length);
    for (const Line& line : m_lines) {
        text += line.text;
        text += "\r\n";
    }

    std::vector<uint8_t> out;
    switch (m_encoding) {
    case TextEncoding::Utf16Le:
        out = {0xFF, 0xFE};
        appendUtf16(out, text, false);
        return out;
    case TextEncoding::Utf16Be:
        out = {0xFE, 0xFF};
        appendUtf16(out, text, true);
        return out;
    case TextEncoding::Utf8Bom:
        out = {0xEF, 0xBB, 0xBF};
        break;
    case TextEncoding::Ansi: {
        // Back in the code page it came in; a character the code page cannot hold makes the
        // whole file UTF-8 instead, which reads back the same.
        std::optional<std::string> encoded;
        if (m_ansiCodePage) {
            encoded = EncodeCodePage(text, *m_ansiCodePage);
        }
        const std::string& bytes = encoded ? *encoded : text;
        if (!startsWithMark(bytes)) {
            out.assign(bytes.begin(), bytes.end());
            return out;
        }
        // With its blank first lines gone, a file can begin with bytes that would read as a
        // byte-order mark; a real mark in front keeps the text as it is.
        out = {0xEF, 0xBB, 0xBF};
        break;
    }
    }
    // Both the UTF-8 case with a mark and the Ansi case whose text starts with a mark arrive here,
    // and both write the UTF-8 text after the mark.
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

} // namespace bexlan
