/*
 * Writes and reads the text journal of a save that spans several files, and builds and recognises
 * the names of that save's temporaries. SerializeJournal emits the header, the writer line, one
 * tab-separated line per file with names escaped by appendEscaped, then "end". ParseJournal
 * reverses this line by line through split, number, unescape and IsTemporaryOf, refusing anything
 * SerializeJournal could not have produced from a well-formed journal. TemporaryName and
 * IsTemporaryOf share the kOurMark pattern, so every temporary in a parsed journal is a name
 * TemporaryName could have made for its target. WriterOfTemporary also accepts a dot-separated
 * pattern without the mark.
 */
#include "formats/save_journal.h"

#include "formats/sha256.h"

#include <limits>
#include <optional>

namespace bexlan {
namespace {

// ParseJournal compares the first line with this whole, so changing it makes every journal already
// on disk unreadable.
constexpr std::string_view kHeader = "bexlan save journal 1";
constexpr std::string_view kOurMark = ".bexlan-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Every parse failure carries Errc::Malformed, which the recovery code takes as a damaged journal
// to remove rather than one to keep.
Error malformed(std::string_view what)
{
    return MakeError(Errc::Malformed, "not a save journal: " + std::string(what));
}

// Turns each byte below 0x21 (space, tab and newline included), 0x7F and the backslash into \xNN
// with lowercase hex digits, so a field never holds a tab or newline that would split its line.
// For example, a space becomes \x20 and a backslash becomes \x5c.
void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte == 0x7F || c == '\\') {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        } else {
            out += c;
        }
    }
}

// The bytes of an escaped field; nullopt for a stray "\", a byte that should have been
// escaped, or a NUL, which no path holds.
std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x21 || byte == 0x7F) {
            return std::nullopt;
        }
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash must be followed by "x" and two hex digits, four characters in all. The
        // subtraction cannot wrap because i < text.size().
        if (text.size() - i < 4 || text[i + 1] != 'x') {
            return std::nullopt;
        }
        // A negative HexDigitValue is taken as "no hex digit". The pair 00 is refused, so no NUL
        // reaches a path.
        const int high = HexDigitValue(text[i + 2]);
        const int low = HexDigitValue(text[i + 3]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        // Rebuilds the byte from the two digits: for example "\x5c" gives 5 << 4 | 12 = 0x5C. The
        // index then skips "x" and both digits.
        out += static_cast<char>(high << 4 | low);
        i += 3;
    }
    return out;
}

// A decimal number of 1 to `maxDigits` digits, no sign, no leading zero.
std::optional<uint64_t> number(std::string_view text, std::size_t maxDigits)
{
    // Capping the digit count keeps value far from overflow. ParseJournal allows 15 digits for a
    // size and processId allows 10, both well below 2^64.
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// Accepts 1 up to the largest pid_t. Zero is refused because WriterOfTemporary returns 0 to mean
// "no writer".
std::optional<pid_t> processId(std::string_view text)
{
    const auto value = number(text, 10);
    if (!value || *value == 0 ||
        *value > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) {
        return std::nullopt;
    }
    return static_cast<pid_t>(*value);
}

// Empty fields are kept, so "a\t\tb" gives three fields and an empty line gives one. This lets
// ParseJournal demand exactly five fields on a file line.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(at + 1);
    }
}

// "<pid>-<n>.tmp" after ".<target>.bexlan-": the pid.
std::optional<pid_t> ourSuffix(std::string_view rest)
{
    // For example, "123-4.tmp" leaves "123-4": "4" must be a plain number (the counter) and "123"
    // a valid pid. Because the first dash is used, "1-2-3" fails on the counter "2-3".
    if (!rest.ends_with(kTemporarySuffix)) {
        return std::nullopt;
    }
    rest.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !number(rest.substr(dash + 1), 10)) {
        return std::nullopt;
    }
    return processId(rest.substr(0, dash));
}

// "<pid>.<n>.tmp" after ".<target>.", as earlier versions named temporaries: the pid. Any
// number of digits from 1 to 10, leading zeros allowed, as they were read then.
std::optional<pid_t> earlierSuffix(std::string_view rest)
{
    if (!rest.ends_with(kTemporarySuffix)) {
        return std::nullopt;
    }
    rest.remove_suffix(kTemporarySuffix.size());
    const std::size_t dot = rest.find('.');
    // The dot must follow 1 to 10 pid digits and be followed by 1 to 10 more characters. Those
    // characters are only checked to be digits and are never summed.
    if (dot == std::string_view::npos || dot == 0 || dot > 10 || rest.size() - dot - 1 == 0 ||
        rest.size() - dot - 1 > 10) {
        return std::nullopt;
    }
    // For example, "0042.7" gives pid 42. Leading zeros are not refused here, unlike in number.
    uint64_t pid = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i == dot) {
            continue;
        }
        if (rest[i] < '0' || rest[i] > '9') {
            return std::nullopt;
        }
        if (i < dot) {
            pid = pid * 10 + static_cast<uint64_t>(rest[i] - '0');
        }
    }
    if (pid == 0 || pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

} // namespace

// For example, ("a.cfg", 123, 4) gives ".a.cfg.bexlan-123-4.tmp", a hidden name in the target's
// folder.
std::string TemporaryName(std::string_view targetName, pid_t pid, unsigned counter)
{
    std::string name = ".";
    name += targetName;
    name += kOurMark;
    name += std::to_string(pid);
    name += '-';
    name += std::to_string(counter);
    name += kTemporarySuffix;
    return name;
}

bool IsTemporaryOf(std::string_view name, std::string_view targetName)
{
    // The length test comes first so that both substr calls stay inside name. Only the part after
    // the mark is handed to ourSuffix.
    if (targetName.empty() || name.size() < 1 + targetName.size() + kOurMark.size() ||
        name[0] != '.' || name.substr(1, targetName.size()) != targetName ||
        name.substr(1 + targetName.size(), kOurMark.size()) != kOurMark) {
        return false;
    }
    return ourSuffix(name.substr(1 + targetName.size() + kOurMark.size())).has_value();
}

pid_t WriterOfTemporary(std::string_view name, std::string_view targetName)
{
    // The size test makes name[1 + targetName.size()] a valid index. Both accepted patterns need a
    // dot right after the target's name.
    if (targetName.empty() || name.size() < 2 + targetName.size() || name[0] != '.' ||
        name.substr(1, targetName.size()) != targetName || name[1 + targetName.size()] != '.') {
        return 0;
    }
    const std::string_view rest = name.substr(1 + targetName.size());
    // kOurMark begins with that same dot. A name carrying the mark but a bad suffix gives 0
    // without trying the dot pattern. Any other name drops the dot and is tried as
    // "<pid>.<n>.tmp".
    if (rest.starts_with(kOurMark)) {
        return ourSuffix(rest.substr(kOurMark.size())).value_or(0);
    }
    return earlierSuffix(rest.substr(1)).value_or(0);
}

std::vector<uint8_t> SerializeJournal(const SaveJournal& journal)
{
    // Nothing is checked here, so a journal with no files, a relative target or a foreign
    // temporary name is written but refused later by ParseJournal.
    std::string text(kHeader);
    text += "\nwriter ";
    text += std::to_string(journal.writer);
    text += '\n';
    for (const JournalFile& file : journal.files) {
        text += "file\t";
        text += std::to_string(file.size);
        text += '\t';
        text += Sha256Hex(file.digest);
        text += '\t';
        appendEscaped(text, file.temporaryName);
        text += '\t';
        appendEscaped(text, file.target.native());
        text += '\n';
    }
    text += "end\n";
    return {text.begin(), text.end()};
}

Result<SaveJournal> ParseJournal(std::span<const uint8_t> bytes)
{
    if (bytes.size() > kMaxJournalBytes) {
        return malformed("too large");
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text.ends_with('\n')) {
        return malformed("it does not end with a whole line");
    }
    // Dropping the final newline before splitting avoids an empty last line. At least four lines
    // are needed: header, writer, one file and "end".
    std::vector<std::string_view> lines = split(text.substr(0, text.size() - 1), '\n');
    if (lines.size() < 4 || lines[0] != kHeader) {
        return malformed("no header");
    }
    SaveJournal journal;
    const std::vector<std::string_view> writer = split(lines[1], ' ');
    const auto pid =
        writer.size() == 2 && writer[0] == "writer" ? processId(writer[1]) : std::nullopt;
    if (!pid) {
        return malformed("no writer on line 2");
    }
    journal.writer = *pid;
    if (lines.back() != "end") {
        return malformed("no end");
    }
    // Lines minus header, writer and "end" gives the file count. With at least four lines this is
    // 1 or more.
    if (lines.size() - 3 > kMaxJournalFiles) {
        return malformed("too many files");
    }
    // Visits every line between the writer line and "end"; the error text counts lines from 1.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::string where = " on line " + std::to_string(i + 1);
        const std::vector<std::string_view> fields = split(lines[i], '\t');
        if (fields.size() != 5 || fields[0] != "file") {
            return malformed("no file" + where);
        }
        JournalFile file;
        // Fifteen digits allow sizes up to 999999999999999 bytes.
        const auto size = number(fields[1], 15);
        if (!size) {
            return malformed("no size" + where);
        }
        file.size = *size;
        if (!ParseSha256Hex(fields[2], file.digest)) {
            return malformed("no checksum" + where);
        }
        const auto temporary = unescape(fields[3]);
        const auto target = unescape(fields[4]);
        if (!temporary || !target) {
            return malformed("a badly escaped name" + where);
        }
        // A path ending in "/", such as "/home/x/", has no filename and is refused.
        file.target = *target;
        if (!file.target.is_absolute() || !file.target.has_filename() ||
            file.target.filename() == "." || file.target.filename() == "..") {
            return malformed("no absolute path of a file" + where);
        }
        // The temporary must be a bare name built from the target's own file name, so recovery
        // looks for it only beside the target.
        if (temporary->find('/') != std::string::npos ||
            !IsTemporaryOf(*temporary, file.target.filename().native())) {
            return malformed("no temporary of the file" + where);
        }
        file.temporaryName = *temporary;
        // Targets are compared as paths, so the same file named twice fails the whole journal. The
        // cost is bounded by kMaxJournalFiles.
        for (const JournalFile& earlier : journal.files) {
            if (earlier.target == file.target) {
                return malformed("a file named twice" + where);
            }
        }
        journal.files.push_back(std::move(file));
    }
    return journal;
}

} // namespace bexlan
