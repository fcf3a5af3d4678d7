/*
 * Checks the formats behind multi-file saves: SHA-256 digests and their hex form, the temporary
 * names that tie a temporary to its target and writer, and the text form of a SaveJournal. A
 * written journal must read back equal to what was written. Every shape a save would not produce
 * must be refused as Malformed. The journal tests build their entries with TemporaryName and
 * Sha256, so they rely on those checks passing.
 */
#include "formats/save_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace bexlan {
namespace {

// Copies the characters byte for byte; an empty view gives an empty vector.
std::vector<uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Sha256Test, MatchesTheStandardVectors)
{
    struct Case {
        std::string input;
        std::string_view digest;
    };
    // Each expected digest is 64 lowercase hex characters: the form Sha256Hex must produce and
    // ParseSha256Hex must turn back into the same bytes.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the last block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        const Sha256Digest digest = Sha256(bytesOf(c.input));
        EXPECT_EQ(Sha256Hex(digest), c.digest) << c.input.size() << " bytes";
        Sha256Digest parsed{};
        ASSERT_TRUE(ParseSha256Hex(c.digest, parsed));
        EXPECT_EQ(parsed, digest);
    }
    // Parsing fails for a wrong length (three characters) and for the right length with one
    // character that is not hex.
    Sha256Digest unused{};
    EXPECT_FALSE(ParseSha256Hex("abc", unused));
    std::string notHex(64, '0');
    notHex.back() = 'g';
    EXPECT_FALSE(ParseSha256Hex(notHex, unused));
}

TEST(TemporaryNamesTest, OursNameTheProgramAndEarlierOnesAreStillKnown)
{
    // The name is a dot, the target's name, '.bexlan-', the writer pid, '-', the counter and
    // '.tmp'.
    EXPECT_EQ(TemporaryName("P.ini", 31999, 7), ".P.ini.bexlan-31999-7.tmp");
    struct Case {
        std::string_view name;
        std::string_view target;
        bool ours;    // IsTemporaryOf
        pid_t writer; // WriterOfTemporary
    };
    // IsTemporaryOf accepts only the current pattern made for that target. WriterOfTemporary also
    // reads the pid from the older dotted pattern. It yields 0 for a pid of 0, a missing counter,
    // trailing text, no leading dot, an eleven-digit or non-numeric pid, or a name made for
    // another target. The last case is the journal's own temporary: its target already starts with
    // a dot, hence two dots.
    const Case cases[] = {
        {".P.ini.bexlan-31999-7.tmp", "P.ini", true, 31999},
        {".P.ini.31999.7.tmp", "P.ini", false, 31999}, // the pattern of earlier versions
        {".P.ini.bexlan-31999-7.tmp", "Q.ini", false, 0},
        {".budget.xlsx.31999.7.tmp", "P.ini", false, 0},
        {".P.ini.bexlan-0-7.tmp", "P.ini", false, 0},
        {".P.ini.bexlan-31999-.tmp", "P.ini", false, 0},
        {".P.ini.bexlan-31999-7.tmp~", "P.ini", false, 0},
        {"P.ini.bexlan-31999-7.tmp", "P.ini", false, 0},
        {".P.ini.99999999999.7.tmp", "P.ini", false, 0},
        {".P.ini.bexlan-x-7.tmp", "P.ini", false, 0},
        {"..bexlan-save.journal.bexlan-12-0.tmp", ".bexlan-save.journal", true, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryOf(c.name, c.target), c.ours) << c.name;
        EXPECT_EQ(WriterOfTemporary(c.name, c.target), c.writer) << c.name;
    }
}

// Each entry's size and checksum come from its target path rather than file content, which is
// enough for a round trip. The temporaries take counters 0, 1 and 2. The third target holds a tab,
// spaces, a backslash and a newline to exercise escaping.
SaveJournal threeFiles()
{
    SaveJournal journal;
    journal.writer = 4242;
    const std::pair<std::string_view, std::string_view> files[] = {
        {"/home/u/M.mac", "M.mac"},
        {"/home/u/M.name", "M.name"},
        {"/home/u/a\tb \\ c\nd.ini", "a\tb \\ c\nd.ini"},
    };
    unsigned counter = 0;
    for (const auto& [target, name] : files) {
        journal.files.push_back(
            {target, TemporaryName(name, 4242, counter++), target.size(), Sha256(bytesOf(target))});
    }
    return journal;
}

TEST(SaveJournalTest, WritesOneLineAFileAndReadsItBack)
{
    const SaveJournal journal = threeFiles();
    const std::vector<uint8_t> bytes = SerializeJournal(journal);
    const std::string text(bytes.begin(), bytes.end());
    // The first entry's size is 13, the length of '/home/u/M.mac', and fields are separated by
    // tabs.
    EXPECT_TRUE(text.starts_with("bexlan save journal 1\nwriter 4242\nfile\t13\t")) << text;
    // Tab, space, backslash and newline are written as \x and two lowercase hex digits. This keeps
    // each entry on one line, so a tab only ever separates fields.
    EXPECT_NE(text.find("\t/home/u/a\\x09b\\x20\\x5c\\x20c\\x0ad.ini\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\nend\n"));

    const Result<SaveJournal> parsed = ParseJournal(bytes);
    ASSERT_TRUE(parsed) << parsed.message();
    EXPECT_EQ(*parsed, journal);
}

TEST(SaveJournalTest, RefusesWhatOurSavesNeverWrite)
{
    const std::string whole = [] {
        const std::vector<uint8_t> bytes = SerializeJournal(threeFiles());
        return std::string(bytes.begin(), bytes.end());
    }();
    const std::string head = "bexlan save journal 1\nwriter 5\n";
    // The checksum of no bytes matches size 0, so each entry built by file is valid apart from the
    // field a case spoils.
    const std::string sum = Sha256Hex(Sha256({}));
    const auto file = [&](std::string_view temporary, std::string_view target) {
        return "file\t0\t" + sum + "\t" + std::string(temporary) + "\t" + std::string(target) +
               "\n";
    };
    struct Case {
        std::string text;
        std::string_view says;
    };
    // Dropping four bytes removes 'end\n'; dropping one leaves the last line without its newline.
    // A journal with no entries fails as a bad header. A target must be absolute and end in a file
    // name. The temporary must be the one made for that target in its own folder. Escapes must be
    // complete and not \x00, a raw space is refused, and a target may appear only once.
    const Case cases[] = {
        {whole.substr(0, whole.size() - 4), "no end"},
        {whole.substr(0, whole.size() - 1), "whole line"},
        {"bexlan save journal 2\n" + whole.substr(whole.find('\n') + 1), "no header"},
        {head + "end\n", "no header"}, // no file at all
        {"bexlan save journal 1\nwriter 0\n" + file(".a.bexlan-5-0.tmp", "/t/a") + "end\n",
         "no writer"},
        {head + file(".a.bexlan-5-0.tmp", "t/a") + "end\n", "absolute"},
        {head + file(".a.bexlan-5-0.tmp", "/t/") + "end\n", "absolute"},
        {head + file(".b.bexlan-5-0.tmp", "/t/a") + "end\n", "no temporary"},
        {head + file("../.a.bexlan-5-0.tmp", "/t/a") + "end\n", "no temporary"},
        {head + file(".a.bexlan-5-0.tmp", "/t/a\\x00b") + "end\n", "escaped"},
        {head + file(".a.bexlan-5-0.tmp", "/t/a\\x0") + "end\n", "escaped"},
        {head + file(".a.bexlan-5-0.tmp", "/t/a b") + "end\n", "escaped"},
        {head + file(".a.bexlan-5-0.tmp", "/t/a") + file(".a.bexlan-5-1.tmp", "/t/a") + "end\n",
         "twice"},
        {head + "file\t-1\t" + sum + "\t.a.bexlan-5-0.tmp\t/t/a\nend\n", "no size"},
        {head + "file\t0\t" + sum.substr(1) + "\t.a.bexlan-5-0.tmp\t/t/a\nend\n", "no checksum"},
        {head + "file\t0\t" + sum + "\t.a.bexlan-5-0.tmp\t/t/a\textra\nend\n", "no file"},
    };
    for (const Case& c : cases) {
        const Result<SaveJournal> parsed = ParseJournal(bytesOf(c.text));
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.code(), Errc::Malformed);
        EXPECT_NE(parsed.message().find(c.says), std::string::npos)
            << c.says << " / " << parsed.message();
    }
    // The loop runs while i <= kMaxJournalFiles, so it builds one valid entry more than the limit.
    std::string many = head;
    for (std::size_t i = 0; i <= kMaxJournalFiles; ++i) {
        many += file(TemporaryName("f" + std::to_string(i), 5, 0), "/t/f" + std::to_string(i));
    }
    EXPECT_NE(ParseJournal(bytesOf(many + "end\n")).message().find("too many"), std::string::npos);
}

} // namespace
} // namespace bexlan
