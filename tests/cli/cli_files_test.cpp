/*
 * Runs bexlanctl through the CliTest fixture on work that is mostly files: usage errors and help,
 * turning profiles into device reports and reports back into profiles, finishing interrupted
 * saves, listing macros, and printing text tables and the udev rule. Each test checks the exit
 * status, stdout and stderr, and often the files written. Several build the expected bytes or
 * messages with the same library calls the program uses, such as BuildButtonMapReport,
 * ParseLaunchOptions or TextTableEntries, so the CLI and the library must agree. Checks that
 * mouse.transfers() is empty show that a command never reached the fixture's mouse.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cli/cli_commands.h"
#include "core/button_functions.h"
#include "formats/atomic_file.h"
#include "formats/device_reports.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "formats/save_journal.h"
#include "launch/launch_options.h"
#include "support/cli_fixture.h"
#include "support/interrupted_save.h"
#include "text/language_tables.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// A fatal gtest failure inside this void helper ends only the helper; the calling test goes on
// with the file missing.
void writeBytes(const std::string& path, std::span<const uint8_t> bytes)
{
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
}

TEST_F(CliTest, UsageErrorsExitTwoWithOneLine)
{
    // Every case must exit with the usage status, print one escaped error line, and leave stdout
    // empty.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--bogus", "list"},
        {"--lang", "xx", "list"},
        {"--lang"},
        {"--virtual-mouse=", "list"},
        {"list", "extra"},
        {"read"},
        {"read", "-o"},
        {"apply"},
        {"apply", "a.ini", "b.ini"},
        {"apply", "a.ini", "--bogus"},
        {"apply", "a.ini", "--verify", "--verify"},
        {"apply", "a.ini", "--verify=yes"},
        {"reports"},
        {"decode", "-o", "x.ini"},
        {"decode", "--report3", "03 01 02 00 04 01 01 01", "-o", "x.ini"},
        {"decode", "--report3", "03 01", "--report4", "r.bin", "-o", "x.ini"},
        {"decode", "--report3", "04 01 02 00 04 01 01 01", "--report4", "r.bin", "-o", "x.ini"},
        {"decode", "--report3", "zz", "--report4", "r.bin", "-o", "x.ini"},
        {"decode", "--backup", "b", "--report4", "r.bin", "-o", "x.ini"},
        {"texts"},
        {"texts", "--lang", "auto"},
        {"restore"},
        {"macros"},
        // What the user typed is quoted escaped, on the error's one line.
        {"frob\nnicate"},
        {"--bo\ngus", "list"},
        {"--lang", "x\x1b[31my", "list"},
        {"apply", "a.ini", "--bo\ngus"},
    };
    // The joined arguments only label a failure, so it is clear which case broke.
    for (const auto& args : cases) {
        const CliRun result = run(args);
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(result.status, ExitUsage) << joined;
        EXPECT_TRUE(result.oneErrorLine()) << joined << "-> " << result.err;
        // Typed control bytes are quoted escaped, so no raw escape byte reaches stderr.
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << joined;
        EXPECT_EQ(result.out, "") << joined;
    }
}

// The options both programs take fail in the same words in both.
TEST_F(CliTest, CommonOptionsFailInTheWordsOfTheWindow)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--lang", "de"}, {"--lang"},           {"--lang="},   {"--data-dir"},
        {"--user-dir="},  {"--virtual-mouse="}, {"--bo\ngus"},
    };
    for (const auto& args : cases) {
        // The window's own parser must refuse each case too. Its message is the text the CLI must
        // print.
        const Result<LaunchOptions> window = ParseLaunchOptions(args);
        ASSERT_FALSE(window) << args.front();
        // The CLI adds only its name in front and the help hint behind.
        EXPECT_EQ(run(args).err, "bexlanctl: " + window.message() + " (see 'bexlanctl --help')\n");
    }
}

TEST_F(CliTest, EveryCommandHasHelp)
{
    // The overview lists each command indented by two spaces and followed by a space. This keeps
    // one name from matching inside a longer one.
    const CliRun overview = run({"--help"});
    EXPECT_EQ(overview.status, ExitSuccess);
    for (const CommandInfo& command : Commands()) {
        EXPECT_NE(overview.out.find("  " + std::string(command.name) + " "), std::string::npos);
        // Both spellings of help must work for every command the table lists.
        for (const char* flag : {"--help", "-h"}) {
            const CliRun help = run({std::string(command.name), flag});
            EXPECT_EQ(help.status, ExitSuccess) << command.name;
            EXPECT_TRUE(help.out.starts_with("Usage: bexlanctl " + std::string(command.name)))
                << help.out;
            EXPECT_EQ(help.err, "");
        }
    }
    // Help never talks to the mouse.
    EXPECT_TRUE(mouse.transfers().empty());
}

TEST_F(CliTest, ReportsPrintsReport3AndWritesReport4)
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    // Saved in Traditional Chinese, so the profile's keys are Chinese labels that the reader must
    // still recognize.
    ASSERT_TRUE(SaveProfile(file("zh.ini"), settings, Language::TraditionalChinese));
    const CliRun reports = run({"reports", file("zh.ini"), "--report4", file("r4.bin")});
    EXPECT_EQ(reports.status, ExitSuccess) << reports.err;
    EXPECT_EQ(reports.out, "report3: 03 01 02 00 04 01 01 01\n");
    const auto report4 = ReadFileBytes(file("r4.bin"), 4096);
    ASSERT_TRUE(report4);
    // Report 4 built in-process from the same settings, so the file must equal it byte for byte.
    const ButtonMapReport expected = BuildButtonMapReport(settings).report;
    EXPECT_EQ(*report4, std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_TRUE(mouse.transfers().empty());

    // The Chinese keys are read whatever --lang says.
    settings[XDpi] = 3;
    settings[Breathing] = 1; // a key whose label differs between the languages
    ASSERT_TRUE(SaveProfile(file("zh.ini"), settings, Language::TraditionalChinese));
    // Compared with the default output above, two bytes change, following the two settings
    // changed. The result is the same under every --lang value.
    for (const char* language : {"auto", "tr", "zh", "en"}) {
        EXPECT_EQ(run({"--lang", language, "reports", file("zh.ini")}).out,
                  "report3: 03 03 02 01 04 01 01 01\n")
            << language;
    }
}

// A hand-written profile of one entry is the factory profile but for that entry, and
// bexlanctl says in one line how much it made up.
TEST_F(CliTest, ReportsOfAProfileWithMissingEntriesAreTheFactoryProfilesButForThem)
{
    // The source tree's data folder supplies the factory profile that missing entries are taken
    // from.
    const std::string data = BEXLAN_SOURCE_DIR "/data";
    {
        // The block closes the stream, so the CRLF one-entry profile is on disk before the run.
        std::ofstream(file("one.ini"), std::ios::binary) << "[Setting]\r\nButton2=0x5\r\n";
    }
    const CliRun factory = run(
        {"--data-dir", data, "reports", data + "/DefSet.ini", "--report4", file("factory.bin")});
    const CliRun one =
        run({"--data-dir", data, "reports", file("one.ini"), "--report4", file("one.bin")});
    ASSERT_EQ(factory.status, ExitSuccess) << factory.err;
    ASSERT_EQ(one.status, ExitSuccess) << one.err;
    EXPECT_EQ(factory.err, "");
    // Report 3 is unchanged, because the one entry only touches a button.
    EXPECT_EQ(one.out, factory.out);
    EXPECT_TRUE(one.err.starts_with("bexlanctl: warning: ")) << one.err;
    EXPECT_NE(one.err.find("missing settings, given the factory values: "), std::string::npos)
        << one.err;
    // The warning is one line, however many entries were missing.
    EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 1) << one.err;

    // Report 4 differs in button 2's record alone: 5 is "Forward" where the factory has
    // "Right".
    SettingsRecord expected = ReadFactoryRecord(data + "/DefSet.ini", Language::English);
    const ButtonMapReport factoryMap = BuildButtonMapReport(expected).report;
    expected[Button2] = FunctionCode(ButtonFunction::Forward);
    const ButtonMapReport oneMap = BuildButtonMapReport(expected).report;
    ASSERT_NE(factoryMap, oneMap);
    const auto factoryBytes = ReadFileBytes(file("factory.bin"), 4096);
    const auto oneBytes = ReadFileBytes(file("one.bin"), 4096);
    ASSERT_TRUE(factoryBytes && oneBytes);
    EXPECT_EQ(*factoryBytes, std::vector<uint8_t>(factoryMap.begin(), factoryMap.end()));
    EXPECT_EQ(*oneBytes, std::vector<uint8_t>(oneMap.begin(), oneMap.end()));
}

TEST_F(CliTest, ReportsSendAMacroButtonWithoutRecordsAsNoFunction)
{
    // As a hand-edited profile, or one saved with a macro that never reached the button,
    // has it: button 4 a macro whose image is empty.
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[Button4] = FunctionCode(ButtonFunction::Macro);
    ASSERT_TRUE(SaveProfile(file("p.ini"), settings, Language::English));
    const CliRun reports = run({"reports", file("p.ini"), "--report4", file("r4.bin")});
    ASSERT_EQ(reports.status, ExitSuccess) << reports.err;
    const auto report4 = ReadFileBytes(file("r4.bin"), 4096);
    ASSERT_TRUE(report4);
    // Report ID, button 1, then the table: button 4 has no address, and button 5 (FORWARD)
    // has its records right after button 3's.
    EXPECT_EQ(std::vector<uint8_t>(report4->begin(), report4->begin() + 11),
              (std::vector<uint8_t>{0x04, 0, 0, 48, 0, 58, 0, 0xFF, 0xFF, 68, 0}));
    // The addresses count from after the report ID byte, so button 5's record at address 68 sits
    // at index 1 + 68.
    EXPECT_EQ((*report4)[1 + 68], 0x25) << "button 5's own record";
}

TEST_F(CliTest, ReportsOfAProfileThatDoesNotFitWriteNothing)
{
    SettingsRecord settings;
    ResetToDefaults(settings);
    // Every button from index 1 up becomes a macro with a full image of 0x20 bytes, more than
    // report 4 can hold. The error names the first button that does not fit.
    for (int button = 1; button < kButtonCount; ++button) {
        settings.RegionValues[button] = FunctionCode(ButtonFunction::Macro);
        settings.MacroImage[button].fill(0x20);
    }
    ASSERT_TRUE(SaveProfile(file("big.ini"), settings, Language::English));
    const CliRun reports = run({"reports", file("big.ini"), "--report4", file("r4.bin")});
    EXPECT_EQ(reports.status, ExitBadInput);
    EXPECT_TRUE(reports.oneErrorLine());
    EXPECT_NE(reports.err.find("Button 10 does not fit"), std::string::npos) << reports.err;
    EXPECT_EQ(reports.out, "");
    // On failure no report 4 file is written, not even a partial one.
    EXPECT_FALSE(fs::exists(file("r4.bin")));
}

TEST_F(CliTest, DecodeTurnsReportsIntoAProfile)
{
    const VirtualMouseMemory factory = FactoryMemory();
    writeBytes(file("r4.bin"), factory.buttonMap);
    // Report 3 given as comma-separated 0x bytes, another accepted spelling beside the
    // space-separated hex used elsewhere.
    const CliRun decoded = run({"decode", "--report3", "0x03,0x04,0x03,0x02,0x0B,0x00,0x05,0x01",
                                "--report4", file("r4.bin"), "-o", file("p.ini"), "--lang", "en"});
    ASSERT_EQ(decoded.status, ExitSuccess) << decoded.err;

    SettingsRecord loaded;
    MacroLibrary library;
    ASSERT_TRUE(
        LoadProfile(file("p.ini"), Language::English, 0, BuiltInFactoryRecord(), loaded, library));
    EXPECT_EQ(loaded[XDpi], 4);
    EXPECT_EQ(loaded[Rate1000Hz], 1);
    EXPECT_EQ(loaded[Colorful], 1);
    EXPECT_EQ(loaded[HShine], 4);
    EXPECT_EQ(loaded[LightOff1], 1);
    EXPECT_EQ(loaded[YLED], 5);
    EXPECT_EQ(loaded[Button7], FunctionCode(ButtonFunction::DoubleClick));
    EXPECT_EQ(loaded[Button10], FunctionCode(ButtonFunction::CloseWindow));
}

TEST_F(CliTest, CommandsFinishAnInterruptedSaveOfTheirFilesFirst)
{
    fs::create_directories(file("set"));
    fs::create_directories(file("macros"));
    writeBytes(file("r4.bin"), FactoryMemory().buttonMap);
    // Report 3 here is the same text that the reports test printed for default settings.
    const std::vector<std::string> decode = {"decode",    "--report3",    "03 01 02 00 04 01 01 01",
                                             "--report4", file("r4.bin"), "-o"};
    const auto with = [&decode](std::initializer_list<std::string> more) {
        std::vector<std::string> args = decode;
        args.insert(args.end(), more);
        return args;
    };

    // Killed after its first rename: the next command that opens one of the files finishes it.
    ASSERT_EQ(run(with({file("set/P.ini"), "--macros", file("set/M.mac")})).status, 0);
    // The contents are kept, to show that finishing the interrupted save brings back exactly these
    // bytes.
    std::vector<std::string> saved;
    for (const char* name : {"set/M.mac", "set/M.name", "set/P.ini"}) {
        std::ifstream in(file(name), std::ios::binary);
        saved.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Per the comment above, the save stops after its first rename, leaving the three files from
    // mixed saves and a journal in the folder.
    InterruptSave({file("set/M.mac"), file("set/M.name"), file("set/P.ini")}, 1);
    // The warning prints canonical paths, so the expected text is built from the resolved folder.
    const fs::path set = fs::weakly_canonical(file("set"));
    const CliRun listed = run({"macros", file("set/M.mac")});
    EXPECT_EQ(listed.status, ExitSuccess) << listed.err;
    EXPECT_EQ(listed.err, "bexlanctl: warning: finished an interrupted save: '" +
                              (set / "M.mac").string() + "', '" + (set / "M.name").string() +
                              "' and '" + (set / "P.ini").string() + "' are from one save again\n");
    std::size_t i = 0;
    for (const char* name : {"set/M.mac", "set/M.name", "set/P.ini"}) {
        std::ifstream in(file(name), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved[i++]) << name;
    }
    // Once the save is finished, the journal is removed.
    EXPECT_FALSE(fs::exists(set / kJournalName));

    // A profile's macros elsewhere are looked at too before they are loaded.
    ASSERT_EQ(run(with({file("P2.ini"), "--macros", file("macros/M2.mac")})).status, 0);
    // Only the macro pair is interrupted. apply must check the macro folder the profile points at
    // before loading it.
    InterruptSave({file("macros/M2.mac"), file("macros/M2.name")}, 1);
    const CliRun applied = run({"apply", file("P2.ini"), "--no-pointer"});
    EXPECT_EQ(applied.status, ExitSuccess) << applied.err;
    EXPECT_NE(applied.err.find("warning: finished an interrupted save: '"), std::string::npos)
        << applied.err;
    EXPECT_NE(applied.err.find("M2.name' are from one save again\n"), std::string::npos)
        << applied.err;
    EXPECT_FALSE(fs::exists(file("macros") + "/" + std::string(kJournalName)));
}

TEST_F(CliTest, DecodeRefusesAReport4FileThatIsNone)
{
    // Three bad report 4 inputs: a wrong report ID in byte 0, one byte too short, and a file that
    // does not exist.
    const VirtualMouseMemory factory = FactoryMemory();
    std::vector<uint8_t> wrongId(factory.buttonMap.begin(), factory.buttonMap.end());
    wrongId[0] = 3;
    const std::vector<uint8_t> cut(factory.buttonMap.begin(), factory.buttonMap.end() - 1);
    writeBytes(file("wrong-id.bin"), wrongId);
    writeBytes(file("cut.bin"), cut);
    for (const std::string& report4 : {file("wrong-id.bin"), file("cut.bin"), file("none.bin")}) {
        const CliRun decoded = run({"decode", "--report3", "03 01 02 00 04 01 01 01", "--report4",
                                    report4, "-o", file("p.ini")});
        EXPECT_EQ(decoded.status, ExitBadInput) << report4;
        EXPECT_TRUE(decoded.oneErrorLine()) << decoded.err;
        // A refused report 4 leaves no profile behind.
        EXPECT_FALSE(fs::exists(file("p.ini")));
    }
}

TEST_F(CliTest, MacrosListsEveryMacroWithItsEvents)
{
    MacroLibrary library;
    library.MacroSlots[0].Append(MacroEvent::MouseDown(kRightButtonBit));
    library.MacroSlots[0].Append(MacroEvent::MouseUp(kRightButtonBit));
    library.MacroSlots[1].Append(MacroEvent::MouseDown(0, kMacroWheelDown));
    library.MacroSlots[1].Append(MacroEvent::KeyDown(KeyCombination{70, 46}));
    // The tab in the name is printed escaped, so the tab-separated columns stay intact.
    library.MacroNames[1] = "Tab\there";
    library.MacroCount = 2;
    library.MacroFilePath = file("lib.mac");
    // The name file path is derived from the macro path; the code-page case below writes lib.name
    // and expects it to be read.
    library.MacroNameFilePath = MacroNameFilePathFor(library.MacroFilePath);
    ASSERT_TRUE(SaveMacroLibrary(library));

    const CliRun listed = run({"macros", file("lib.mac")});
    EXPECT_EQ(listed.status, ExitSuccess) << listed.err;
    EXPECT_EQ(listed.out, "1\tMacro 1\t2 events\n\tmouse down right\n\tmouse up right\n"
                          "2\tTab\\there\t2 events\n\twheel down\n\tkey down LCtrl+A\n");

    // A name file in a code page reads in the language's, as in the window: byte FE is
    // s-cedilla in Turkish and thorn in English.
    std::ofstream(file("lib.name"), std::ios::binary)
        << "[MacroNum]\r\nNumber=1\r\n[MacroName]\r\nMacro_1=Kopyala \xFE\r\n";
    const struct {
        const char* lang;
        std::string name;
    } codePages[] = {{"auto", "Kopyala ş"}, {"tr", "Kopyala ş"}, {"en", "Kopyala þ"}};
    for (const auto& c : codePages) {
        const CliRun named = run({"--lang", c.lang, "macros", file("lib.mac")});
        // Only the first line is compared; the events do not depend on the language.
        EXPECT_EQ(named.out.substr(0, named.out.find('\n')), "1\t" + c.name + "\t2 events")
            << c.lang;
    }

    // More than sixty-four bytes long, so the refusal comes from its contents and not from its
    // length.
    std::ofstream(file("text.mac")) << "not a macro file at all, but long enough for a header "
                                       "of sixty-four bytes\n";
    // A text file and a missing file are both bad input, each with one error line.
    for (const std::string& bad : {file("text.mac"), file("missing.mac")}) {
        const CliRun refused = run({"macros", bad});
        EXPECT_EQ(refused.status, ExitBadInput) << bad;
        EXPECT_TRUE(refused.oneErrorLine()) << refused.err;
    }
}

TEST_F(CliTest, TextsPrintEveryEntryOfOneLanguage)
{
    const CliRun texts = run({"texts", "--lang", "en"});
    ASSERT_EQ(texts.status, ExitSuccess);
    int entries = 0;
    // Sums the entries of every table, which must equal the number of lines printed: one line per
    // entry.
    for (int table = 0; table < kTextTableCount; ++table) {
        entries += TextTableEntries(static_cast<TextTable>(table));
    }
    EXPECT_EQ(std::count(texts.out.begin(), texts.out.end(), '\n'), entries);
    // The entries are printed as the tables hold them: table name, index, text, separated by tabs,
    // even an empty text.
    EXPECT_NE(texts.out.find("\nMessageTable\t8\tFailed to set datafor!\n"), std::string::npos);
    EXPECT_NE(texts.out.find("\nFunctionNameTable\t0\t\n"), std::string::npos);
    EXPECT_NE(texts.out.find("\nRegionLabelTable\t65\t Save\n"), std::string::npos);

    const CliRun turkish = run({"texts", "--lang=tr"});
    // The Turkish text keeps its non-breaking space and is not normalized.
    EXPECT_NE(turkish.out.find("\nFunctionNameTable\t40\tFarklı\u00a0Kaydet\n"), std::string::npos);
}

TEST_F(CliTest, UdevRuleNamesTheMouse)
{
    const CliRun rule = run({"udev-rule"});
    EXPECT_EQ(rule.status, ExitSuccess);
    // Checks only that this number appears in the rule text.
    EXPECT_NE(rule.out.find("258"), std::string::npos) << rule.out;
}

} // namespace
} // namespace bexlan
