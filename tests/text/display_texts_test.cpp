/*
 * Holds the texts shown on screen against the page that documents every change from the texts in
 * the files. readChangePage parses the markdown tables of data/texts-changed.md into a map keyed
 * by table name, entry and language code; the first test walks every entry of every table in all
 * three languages plus every key, crossing each listed change off, so whatever remains was listed
 * without being changed. The other tests pin single shown texts, how macro rows and key
 * combinations read, and the placeholder that marks a new macro.
 */
#include "text/display_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/macro_record.h"
#include "text/macro_event_text.h"

using namespace bexlan;

namespace {

constexpr Language kAllLanguages[] = {Language::Turkish, Language::TraditionalChinese,
                                      Language::English};

// (table name, entry, language code) -> (text in files, text shown)
using ChangeKey = std::tuple<std::string, int, std::string>;
using ChangeList = std::map<ChangeKey, std::pair<std::string, std::string>>;

// Splits a row such as '| 3 | en | "a" | "b" | why |': the scan starts after the leading bar, cuts
// at each ' | ', takes the last cell up to the final ' |' and drops leading spaces only, giving 3,
// en, "a", "b" and why. A cell of only spaces becomes empty, and a text holding ' | ' would split
// in two.
std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 1;
    for (std::size_t bar = line.find(" | ", start); bar != std::string::npos;
         bar = line.find(" | ", start)) {
        out.push_back(line.substr(start, bar - start));
        start = bar + 3;
    }
    out.push_back(line.substr(start, line.rfind(" |") - start));
    for (std::string& cell : out) {
        cell.erase(0, cell.find_first_not_of(' '));
    }
    return out;
}

// Strips one pair of surrounding quotes, so a quoted text keeps the leading spaces cells would
// otherwise drop; an unquoted or one-character text comes back as it is.
std::string unquoted(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"'
               ? text.substr(1, text.size() - 2)
               : text;
}

// The rows of the tables of data/texts-changed.md under a heading that names a language
// table or the key table.
ChangeList readChangePage()
{
    std::ifstream in(std::filesystem::path(BEXLAN_SOURCE_DIR) / "data/texts-changed.md");
    ChangeList changes;
    std::string heading;
    for (std::string line; std::getline(in, line);) {
        // A '## ' heading names the table the following rows belong to, until the next heading.
        if (line.starts_with("## ")) {
            heading = line.substr(3);
            continue;
        }
        // Rows under any other heading, lines not starting with '| ' and the header rows beginning
        // with Entry or Key are skipped.
        const bool known = heading == "KeyTable" || ParseTextTableName(heading).has_value();
        if (!known || !line.starts_with("| ") || line.starts_with("| Entry") ||
            line.starts_with("| Key ")) {
            continue;
        }
        const std::vector<std::string> row = cells(line);
        // A row holds entry, language code, text in files, text shown and a reason; a malformed
        // row is reported and skipped so the rest still load.
        if (row.size() != 5) {
            ADD_FAILURE() << "a row of five cells: " << line;
            continue;
        }
        const ChangeKey key{heading, std::stoi(row[0]), row[1]};
        // emplace refuses a key already present, so a row listed twice is reported and the first
        // one kept.
        EXPECT_TRUE(changes.emplace(key, std::pair{unquoted(row[2]), unquoted(row[3])}).second)
            << "listed twice: " << line;
        EXPECT_FALSE(row[4].empty()) << "no reason: " << line;
    }
    return changes;
}

// The page the lead and the translators read is the table the program uses: every text shown
// differently from the files is listed, with both texts as they are, and nothing else is.
TEST(DisplayTexts, TheChangePageListsExactlyTheTextsShownDifferently)
{
    ChangeList listed = readChangePage();
    ASSERT_FALSE(listed.empty());
    for (int t = 0; t < kTextTableCount; ++t) {
        const auto table = static_cast<TextTable>(t);
        for (int entry = 0; entry < TextTableEntries(table); ++entry) {
            for (const Language language : kAllLanguages) {
                const std::string_view file = LookupText(table, entry, language);
                const std::string_view shown = DisplayText(table, entry, language);
                const ChangeKey key{std::string(TextTableName(table)), entry,
                                    std::string(LanguageCode(language))};
                const auto row = listed.find(key);
                // An unchanged text must not appear on the page.
                if (file == shown) {
                    EXPECT_EQ(row, listed.end()) << TextTableName(table) << ' ' << entry << ' '
                                                 << LanguageCode(language) << " is not changed";
                    continue;
                }
                // ASSERT stops the test here because the lines after it read through row.
                ASSERT_NE(row, listed.end()) << TextTableName(table) << ' ' << entry << ' '
                                             << LanguageCode(language) << " is missing";
                EXPECT_EQ(row->second.first, file) << TextTableName(table) << ' ' << entry;
                EXPECT_EQ(row->second.second, shown) << TextTableName(table) << ' ' << entry;
                // Erasing each matched row leaves only unmatched rows for the final loop.
                listed.erase(row);
            }
        }
    }
    for (int key = 0; key < kKeyTableSize; ++key) {
        const auto index = static_cast<KeyIndex>(key);
        // Key rows use the language code all, since DisplayKeyName takes no language.
        const auto row = listed.find(ChangeKey{"KeyTable", key, "all"});
        if (KeyRow(index).name == DisplayKeyName(index)) {
            EXPECT_EQ(row, listed.end()) << "key " << key << " is not changed";
            continue;
        }
        ASSERT_NE(row, listed.end()) << "key " << key << " is missing";
        EXPECT_EQ(row->second.first, KeyRow(index).name);
        EXPECT_EQ(row->second.second, DisplayKeyName(index));
        listed.erase(row);
    }
    // A row left here names an entry whose shown text equals the file text, or one that does not
    // exist.
    for (const auto& [key, texts] : listed) {
        ADD_FAILURE() << "listed but not shown differently: " << std::get<0>(key) << ' '
                      << std::get<1>(key) << ' ' << std::get<2>(key);
    }
}

// The texts people chose by and got the wrong thing.
TEST(DisplayTexts, TextsThatNamedTheWrongThingNameWhatTheControlDoes)
{
    struct Case {
        TextTable table;
        int entry;
        Language language;
        std::string_view shown;
    };
    const Case cases[] = {
        {TextTable::FunctionNameTable, 3, Language::Turkish, "Orta düğme"},
        {TextTable::RegionLabelTable, 10, Language::Turkish, "Işık ayarları"},
        {TextTable::RegionLabelTable, 16, Language::Turkish, "Nefes alma"},
        {TextTable::EditorEventKindTable, 1, Language::Turkish, "Bırak"},
        {TextTable::RegionLabelTable, 129, Language::English, "Apply"},
        {TextTable::RegionLabelTable, 67, Language::English, "Delete"},
        {TextTable::RegionLabelTable, 64, Language::English, "Open"},
        {TextTable::EditorTextTable, 4, Language::English, "Insert delay"},
        {TextTable::FunctionNameTable, 9, Language::English, "Basic Commands"},
        {TextTable::FunctionNameTable, 12, Language::English, "Disabled"},
        {TextTable::MessageTable, 14, Language::English, "The settings are now in the mouse"},
        // Bit 8 plays as the back button and bit 16 as forward, whatever the old names said.
        {TextTable::EditorTextTable, 10, Language::English, "Back button"},
        {TextTable::EditorTextTable, 11, Language::English, "Forward button"},
        {TextTable::MouseButtonNameTable, 3, Language::TraditionalChinese, "滑鼠後退鍵"},
        {TextTable::MouseButtonNameTable, 4, Language::Turkish, "İleri düğmesi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayText(c.table, c.entry, c.language), c.shown)
            << TextTableName(c.table) << ' ' << c.entry << ' ' << LanguageCode(c.language);
    }
    // Entry 500 and language 7 lie outside the tables and give an empty text.
    EXPECT_EQ(DisplayText(TextTable::RegionLabelTable, 500, Language::English), "");
    EXPECT_EQ(DisplayText(TextTable::RegionLabelTable, 129, static_cast<Language>(7)), "");
}

// A click reads as a button pressed and released, the side buttons by what the mouse plays,
// and arrows as arrows every font has.
TEST(DisplayTexts, MacroRowsSayPressAndReleaseAndNameTheSideButtons)
{
    struct Case {
        MacroEvent event;
        Language language;
        std::string_view row;
    };
    // A row reads number, tab, event kind in angle brackets, tab, then the button or the key names
    // joined with '+'; here 0x01, 0x08 and 0x10 read as the left, back and forward buttons.
    const Case cases[] = {
        {MacroEvent::MouseDown(0x01), Language::English, "1:\t<Press>\t<Left button>"},
        {MacroEvent::MouseUp(0x01), Language::English, "1:\t<Release>\t<Left button>"},
        {MacroEvent::MouseDown(0x08), Language::English, "1:\t<Press>\t<Back button>"},
        {MacroEvent::MouseUp(0x10), Language::English, "1:\t<Release>\t<Forward button>"},
        {MacroEvent::MouseUp(0x08), Language::Turkish, "1:\t<Bırak>\t<Geri düğmesi>"},
        {MacroEvent::KeyDown({70, 84}), Language::English, "1:\t<Press>\t<LCtrl+↑>"},
        {MacroEvent::KeyUp({85, 86, 87}), Language::TraditionalChinese, "1:\t<放開>\t<←+↓+→>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacroEventText(c.event, 1, EditorEventTexts, c.language), c.row);
    }
    // The chooser's text set gives the same row for the forward button as the editor's.
    EXPECT_EQ(MacroEventText(MacroEvent::MouseDown(0x10), 2, ChooserEventTexts, Language::English),
              "2:\t<Press>\t<Forward button>");
    // Held keys read with their own label and the names without brackets.
    EXPECT_EQ(HeldKeysText({72, 31}, Language::English), "<Held down>\tLAlt+Tab");
}

TEST(DisplayTexts, KeyNamesAreShownWithoutSymbolFontCodePoints)
{
    EXPECT_EQ(DisplayKeyCombination({70, 72, 81}), "LCtrl+LAlt+Delete");
    EXPECT_EQ(DisplayKeyCombination({84, 85, 86, 87, 95}), "↑+←+↓+→+(Num)+");
    EXPECT_EQ(DisplayKeyCombination({}), "");
    // An index past the key table reads Unknown.
    EXPECT_EQ(DisplayKeyName(200), "Unknown");
    for (int key = 0; key < kKeyTableSize; ++key) {
        for (const std::string_view symbol : {"◆", "■", "□", "△"}) {
            EXPECT_EQ(DisplayKeyName(static_cast<KeyIndex>(key)).find(symbol),
                      std::string_view::npos)
                << key;
        }
    }
}

TEST(DisplayTexts, TheNewMacroRowIsKnownInEveryLanguage)
{
    EXPECT_EQ(NewMacroPlaceholder(Language::Turkish), "<yeni makro>");
    EXPECT_EQ(NewMacroPlaceholder(Language::English), "<new macro>");
    for (const Language language : kAllLanguages) {
        EXPECT_TRUE(IsNewMacroPlaceholder(NewMacroPlaceholder(language)));
    }
    // Only the exact placeholder texts count; an empty string, a missing bracket, no brackets or
    // an ordinary name do not.
    for (const std::string_view name : {"", "<new macro", "new macro", "Macro 1"}) {
        EXPECT_FALSE(IsNewMacroPlaceholder(name)) << name;
    }
}

} // namespace
