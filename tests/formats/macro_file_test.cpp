/*
 * Tests the macro library files. The binary macro file has a header that starts with
 * MacroSignature and holds a little-endian count, followed by fixed-size records that are read
 * into MacroLibrary slots. A companion INI name file lives at the macro path with its extension
 * replaced. A read must leave the library unchanged when the file is not a macro file or cannot be
 * opened. LoadMacroLibrary reads both files; SaveMacroLibrary writes both and leaves the old pair
 * whole if either write fails. Each test runs in its own temporary folder made by the fixture.
 */
#include "formats/macro_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

constexpr KeyIndex kA = 46;

// A macro whose events tell slots apart: `n` left clicks.
MacroRecord clicks(int n)
{
    MacroRecord macro;
    for (int i = 0; i < n; ++i) {
        macro.Append(MacroEvent::MouseDown(kLeftButtonBit));
        macro.Append(MacroEvent::MouseUp(kLeftButtonBit));
    }
    return macro;
}

// Header with `count`, then `records` whole records of clicks(1), clicks(2), ...
std::vector<uint8_t> macroFile(uint32_t count, int records)
{
    // The header is zero-filled to kMacroHeadSize, with the signature first and the count stored
    // low byte first at kMacroCountOffset. The count may differ from the number of records, so
    // tests can build files that disagree with themselves.
    std::vector<uint8_t> bytes(kMacroHeadSize);
    std::copy(MacroSignature.begin(), MacroSignature.end(), bytes.begin());
    for (int i = 0; i < 4; ++i)
        bytes[kMacroCountOffset + static_cast<std::size_t>(i)] =
            static_cast<uint8_t>(count >> (8 * i));
    for (int i = 0; i < records; ++i) {
        // Record i holds clicks(i + 1), so every slot can be told apart.
        const MacroRecord::Image image = clicks(i + 1).ToImage();
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

class MacroFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name give each test its own folder. remove_all first clears
        // anything a crashed run left behind.
        m_dir = fs::temp_directory_path() /
                ("bexlan_macro_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_library = std::make_unique<MacroLibrary>();
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }

    static void write(const fs::path& path, std::span<const uint8_t> bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static void write(const fs::path& path, std::string_view text)
    {
        // Binary mode writes "\r\n" unchanged.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::vector<uint8_t> read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A library that a failed read must leave alone.
    void fillLibrary()
    {
        // Nine clicks and a count of 1 match no test file, so any change a read makes is visible.
        m_library->MacroSlots[0] = clicks(9);
        m_library->MacroCount = 1;
    }

    fs::path m_dir;
    std::unique_ptr<MacroLibrary> m_library;
};

TEST(MacroNameFilePathTest, ReplacesTheExtensionOfTheFileName)
{
    // The last dot of the file name starts the extension. With no dot, ".name" is appended, and a
    // dot in a folder name is ignored.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/m/set.mac", "/m/set.name"},
        {"/m/set.backup.mac", "/m/set.backup.name"},
        {"set.mac", "set.name"},
        {"/m/set.", "/m/set.name"},
        {"/m/set", "/m/set.name"},
        {"/home/u/.config/set", "/home/u/.config/set.name"}, // a dotted folder is no extension
        {"", ".name"},
    };
    for (const auto& [macroPath, namePath] : cases)
        EXPECT_EQ(MacroNameFilePathFor(macroPath), namePath) << macroPath;
}

TEST_F(MacroFileTest, ReadsTheRecordsTheHeaderCounts)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t count;
        int recordsPresent;
    };
    // A count of 400 with 301 records is held to 300, and the 301st record is ignored. A count of
    // 5 with only 2 records keeps 5 and leaves slots 2-4 empty. Every slot past the records
    // present must be empty, so leftovers from fillLibrary or an earlier case are cleared.
    std::vector<Case> cases = {
        {"three macros", macroFile(3, 3), 3, 3},
        {"count past 300", macroFile(400, 301), 300, 300},
        {"file ends early", macroFile(5, 2), 5, 2},
        {"zero macros", macroFile(0, 0), 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(m_dir / "set.mac", c.bytes);
        fillLibrary();
        m_library->MacroFilePath = (m_dir / "set.mac").string();

        ASSERT_TRUE(ReadMacroFile(*m_library));
        EXPECT_EQ(m_library->MacroCount, c.count);
        for (int i = 0; i < kMacroSlotCount; ++i) {
            const MacroRecord expected = i < c.recordsPresent ? clicks(i + 1) : MacroRecord{};
            ASSERT_EQ(m_library->MacroSlots[static_cast<std::size_t>(i)], expected) << i;
        }
    }
}

TEST_F(MacroFileTest, KeepsTheBytesOfARecordCutShort)
{
    std::vector<uint8_t> bytes = macroFile(2, 2);
    // Keeps the header, one whole record and 27 bytes of the second record.
    bytes.resize(kMacroHeadSize + kMacroRecordSize + 27); // the second record's first two events
    ASSERT_TRUE(ReadMacroFileBytes(bytes, *m_library));

    MacroRecord expected;
    // The second record's counters arrive as clicks(2) stored them, but only its first two events
    // are present; every later event stays empty.
    expected.eventCount = 4;
    expected.sizeCounter = 12;
    expected.events[0] = MacroEvent::MouseDown(kLeftButtonBit);
    expected.events[1] = MacroEvent::MouseUp(kLeftButtonBit);
    EXPECT_EQ(m_library->MacroSlots[1], expected);
}

TEST_F(MacroFileTest, FilesThatAreNoMacroFileLeaveTheLibraryAlone)
{
    std::vector<uint8_t> wrongSignature = macroFile(1, 1);
    // Byte 25 is the zero that ends the signature, so a space there makes the signature differ.
    wrongSignature[25] = ' '; // the signature ends in a zero byte
    const std::vector<uint8_t> full = macroFile(1, 1);
    // 63 bytes stop inside the header.
    const std::vector<uint8_t> headerCut(full.begin(), full.begin() + 63);
    const std::string text = "[MacroNum]\r\nNumber=3\r\n";

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"text file", {text.begin(), text.end()}},
        {"signature differs", wrongSignature},
        {"header cut short", headerCut},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        write(m_dir / "x.mac", bytes);
        fillLibrary();
        m_library->MacroFilePath = (m_dir / "x.mac").string();
        EXPECT_EQ(ReadMacroFile(*m_library).code(), Errc::NotAMacroFile);
        // The count and slot 0 still hold what fillLibrary put there.
        EXPECT_EQ(m_library->MacroCount, 1u);
        EXPECT_EQ(m_library->MacroSlots[0], clicks(9));
    }

    // Nor does loading one take the names of the name file beside it.
    m_library->MacroNames[0] = "kept";
    write(m_dir / "x.name", std::string_view("[MacroNum]\r\nNumber=0\r\n"));
    // The load fails on the macro file before the names are touched, so slot 0's name stays.
    EXPECT_EQ(LoadMacroLibrary(*m_library, (m_dir / "x.mac").string()).code(), Errc::NotAMacroFile);
    EXPECT_EQ(m_library->MacroNames[0], "kept");
    EXPECT_EQ(m_library->MacroSlots[0], clicks(9));

    fs::create_directory(m_dir / "folder.mac");
    // A named pipe exists on disk but is no regular file.
    ASSERT_EQ(::mkfifo((m_dir / "fifo.mac").c_str(), 0600), 0);
    // The link points to itself, so opening it fails with the loop error.
    fs::create_symlink("loop.mac", m_dir / "loop.mac");
    // Each path that cannot be read maps to its own error. The FIFO and /dev/zero give
    // NotRegularFile, and an empty path reads as missing.
    const std::pair<fs::path, std::error_code> unopened[] = {
        {m_dir / "missing.mac", std::make_error_code(std::errc::no_such_file_or_directory)},
        {m_dir / "folder.mac", std::make_error_code(std::errc::is_a_directory)},
        {m_dir / "fifo.mac", make_error_code(Errc::NotRegularFile)},
        {m_dir / "loop.mac", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {"/dev/zero", make_error_code(Errc::NotRegularFile)},
        {fs::path(), std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const auto& [path, code] : unopened) {
        m_library->MacroFilePath = path.string();
        EXPECT_EQ(ReadMacroFile(*m_library).code(), code) << path;
        EXPECT_EQ(m_library->MacroSlots[0], clicks(9));
    }
}

TEST_F(MacroFileTest, ReadOnlyFilesLoad)
{
    write(m_dir / "ro.mac", macroFile(2, 2));
    // Only read permission is left, and loading needs no more.
    fs::permissions(m_dir / "ro.mac", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(LoadMacroLibrary(*m_library, (m_dir / "ro.mac").string()));
    EXPECT_EQ(m_library->MacroCount, 2u);
}

TEST_F(MacroFileTest, NamesComeFromTheNameFileBesideTheMacroFile)
{
    struct Case {
        const char* name;
        std::string nameFile; // empty: no name file
        std::vector<std::pair<int, std::string>> expected;
    };
    const std::string longName(300, 'x');
    // Number sets how many Macro_N keys are read, with N from 1 filling slot N-1. A missing key
    // gives an empty name. Only the leading digits of Number count, and no digits means no names.
    // A huge Number is held so that Macro_301 lands in slot 300 and Macro_302 is ignored. Names
    // are cut to 255 characters.
    const std::vector<Case> cases = {
        {"no name file", "", {{0, ""}, {4, ""}}},
        {"a missing key is empty",
         "[MacroNum]\r\nNumber=2\r\n[MacroName]\r\nMacro_1=Jump\r\n",
         {{0, "Jump"}, {1, ""}}},
        {"names past the macro count belong to free slots",
         "[MacroNum]\r\nNumber=5\r\n[MacroName]\r\nMacro_5=Later\r\n",
         {{4, "Later"}}},
        {"only Number names are read",
         "[MacroNum]\r\nNumber=1\r\n[MacroName]\r\nMacro_1=A\r\nMacro_2=B\r\n",
         {{0, "A"}, {1, ""}}},
        {"leading digits count",
         "[MacroNum]\r\nNumber=2x\r\n[MacroName]\r\nMacro_2=B\r\n",
         {{1, "B"}}},
        {"no digits", "[MacroNum]\r\nNumber=x2\r\n[MacroName]\r\nMacro_1=A\r\n", {{0, ""}}},
        {"count past 301",
         "[MacroNum]\r\nNumber=99999999999\r\n[MacroName]\r\nMacro_301=Last\r\nMacro_302=X\r\n",
         {{300, "Last"}}},
        {"long names are cut",
         "[MacroNum]\r\nNumber=1\r\n[MacroName]\r\nMacro_1=" + longName + "\r\n",
         {{0, std::string(255, 'x')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(m_dir / "set.mac", macroFile(5, 5));
        fs::remove(m_dir / "set.name");
        if (!c.nameFile.empty())
            write(m_dir / "set.name", c.nameFile);
        // "stale" in every slot means any slot the load does not name must be cleared by it.
        m_library->MacroNames.fill("stale");

        ASSERT_TRUE(LoadMacroLibrary(*m_library, (m_dir / "set.mac").string()));
        EXPECT_EQ(m_library->MacroNameFilePath, (m_dir / "set.name").string());
        for (const auto& [slot, name] : c.expected)
            EXPECT_EQ(m_library->MacroNames[static_cast<std::size_t>(slot)], name) << slot;
        // No case names slot 299, so it must always end up empty.
        EXPECT_EQ(m_library->MacroNames[299], "");
    }
    // After the last case slot 4's name is empty, so DisplayName falls back on its 1-based number.
    EXPECT_EQ(m_library->DisplayName(4), "Macro 5");
}

TEST_F(MacroFileTest, SavedLibrariesLoadBackWithNamesInAnyScript)
{
    m_library->MacroCount = 3;
    m_library->MacroSlots[0] = clicks(1);
    m_library->MacroSlots[1].Append(MacroEvent::KeyDown({kA}));
    m_library->MacroSlots[1].Append(MacroEvent::Delay(50));
    m_library->MacroSlots[1].Append(MacroEvent::KeyUp({kA}));
    // 42 clicks, that is 84 events.
    m_library->MacroSlots[2] = clicks(84 / 2);
    m_library->MacroSlots[3] = clicks(1); // the free slot is not saved
    // Non-ASCII names, one of them with a character outside the Basic Multilingual Plane, test
    // that names survive the name file's encoding.
    m_library->MacroNames = {"Zıplama", "連發", "Ärger 😀"};
    m_library->MacroNames[3] = "free";
    m_library->MacroFilePath = (m_dir / "lib.mac").string();
    m_library->MacroNameFilePath = (m_dir / "lib.name").string();

    ASSERT_TRUE(SaveMacroLibrary(*m_library));
    const std::vector<uint8_t> names = read(m_dir / "lib.name");
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], 0xFF); // UTF-16LE byte-order mark
    EXPECT_EQ(names[1], 0xFE);
    // Only MacroCount records are written after the header.
    EXPECT_EQ(fs::file_size(m_dir / "lib.mac"), kMacroHeadSize + 3 * kMacroRecordSize);

    auto loaded = std::make_unique<MacroLibrary>();
    ASSERT_TRUE(LoadMacroLibrary(*loaded, m_library->MacroFilePath));
    EXPECT_EQ(loaded->MacroCount, 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->MacroSlots[i], m_library->MacroSlots[i]) << i;
        EXPECT_EQ(loaded->MacroNames[i], m_library->MacroNames[i]) << i;
    }
    EXPECT_EQ(loaded->MacroSlots[3], MacroRecord{});
    EXPECT_EQ(loaded->MacroNames[3], "");
}

TEST_F(MacroFileTest, SavingRewritesTheNameFileFromScratch)
{
    // The old name file holds a name past the count and an unrelated section, and saving must drop
    // both.
    write(m_dir / "lib.name",
          "[MacroNum]\r\nNumber=5\r\n[MacroName]\r\nMacro_5=Gone\r\n[Other]\r\nk=v\r\n");
    m_library->MacroFilePath = (m_dir / "lib.mac").string();
    m_library->MacroNameFilePath = (m_dir / "lib.name").string();

    ASSERT_TRUE(SaveMacroLibrary(*m_library));
    // An empty library writes just a header with count 0.
    EXPECT_EQ(read(m_dir / "lib.mac"), macroFile(0, 0));
    // Reads the name file directly with IniFile::Load, so the check does not depend on the
    // library's own reading.
    const Result<IniFile> names = IniFile::Load(m_dir / "lib.name", CodePage::Windows1252);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Value(kMacroNumSection, kMacroNumberKey), "0");
    EXPECT_FALSE(names->HasSection(kMacroNameSection));
    EXPECT_FALSE(names->HasSection("Other"));
}

TEST_F(MacroFileTest, FailedSavesReportFailureAndLeaveTheOldFilesWhole)
{
    const std::vector<uint8_t> oldMacros = macroFile(1, 1);
    const std::string oldNames = "[MacroNum]\r\nNumber=1\r\n";
    write(m_dir / "lib.mac", oldMacros);
    write(m_dir / "lib.name", oldNames);
    m_library->MacroCount = 300;
    m_library->MacroFilePath = (m_dir / "lib.mac").string();
    m_library->MacroNameFilePath = (m_dir / "lib.name").string();

    // The disk fills half-way through the macro file.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so going over the limit makes the write fail with file_too_large instead
    // of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 300 records do not fit in 100 000 bytes, so the macro file write fails part-way.
    small.rlim_cur = 100'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status status = SaveMacroLibrary(*m_library);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(status.code(), std::errc::file_too_large);
    EXPECT_EQ(read(m_dir / "lib.mac"), oldMacros);
    const std::vector<uint8_t> names = read(m_dir / "lib.name");
    EXPECT_EQ(std::string(names.begin(), names.end()), oldNames);

    // A name file that cannot be replaced keeps the macro file old too.
    fs::remove(m_dir / "lib.name");
    // A folder in place of the name file makes its replacement fail.
    fs::create_directory(m_dir / "lib.name");
    m_library->MacroCount = 1;
    const Status nameFileInTheWay = SaveMacroLibrary(*m_library);
    EXPECT_EQ(nameFileInTheWay.code(), std::errc::is_a_directory);
    // The message names the file that could not be written.
    EXPECT_NE(nameFileInTheWay.message().find("lib.name"), std::string::npos);
    EXPECT_EQ(read(m_dir / "lib.mac"), oldMacros);

    m_library->MacroFilePath.clear();
    // With an empty macro path, the save reports failure.
    EXPECT_FALSE(SaveMacroLibrary(*m_library));
}

} // namespace
} // namespace bexlan
