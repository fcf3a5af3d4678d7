/*
 * Supplies the texts a person reads by laying constant lists of replacements over the language
 * tables. DisplayText scans kCorrections for an exact (table, entry, language) match and asks
 * LookupText only on a miss. DisplayKeyName does the same with kKeyNames before asking KeyRow, and
 * DisplayKeyCombination builds on it. The new-macro placeholder pair and WithoutPlacingSpaces
 * stand apart from the tables. Nothing here changes after start-up and no call order matters; the
 * views returned from the correction lists and placeholders point into string literals, so they
 * stay valid for the whole run.
 */
#include "text/display_texts.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace bexlan {
namespace {

// One replacement, chosen only when table, entry and language all equal the request. The other
// languages of the same entry keep their table text: RegionLabelTable entry 10 is corrected in
// Turkish and English but still reads the table's Traditional Chinese. Every entry listed lies
// inside its table's row count, so no correction makes an out-of-range entry readable.
struct Correction {
    TextTable table;
    // Row index in the same numbering LookupText uses, which starts at 0 in every table.
    int entry;
    Language language;
    // Kept as char8_t so the literals are UTF-8 whatever the execution character set; asChars
    // hands the same bytes out as char.
    std::u8string_view text;
};

// Every entry a person reads differently from the tables; data/texts-changed.md says why for
// each, and a test keeps the two in step.
// clang-format off
constexpr Correction kCorrections[] = {
    {TextTable::RegionLabelTable, 10, Language::Turkish, u8"Işık ayarları"},
    {TextTable::RegionLabelTable, 10, Language::English, u8"Lighting Settings"},
    {TextTable::RegionLabelTable, 11, Language::Turkish, u8"Rapor hızı"},
    {TextTable::RegionLabelTable, 16, Language::Turkish, u8"Nefes alma"},
    {TextTable::RegionLabelTable, 24, Language::Turkish, u8"Işık kapalı 1"},
    {TextTable::RegionLabelTable, 25, Language::Turkish, u8"Hep açık 1"},
    {TextTable::RegionLabelTable, 28, Language::Turkish, u8"Işık kapalı 2"},
    {TextTable::RegionLabelTable, 29, Language::Turkish, u8"Hep açık 2"},
    {TextTable::RegionLabelTable, 32, Language::Turkish, u8"Işık kapalı 3"},
    {TextTable::RegionLabelTable, 33, Language::Turkish, u8"Hep açık 3"},
    {TextTable::RegionLabelTable, 57, Language::Turkish, u8"İşaretçi hızı"},
    {TextTable::RegionLabelTable, 57, Language::TraditionalChinese, u8"指標速度"},
    {TextTable::RegionLabelTable, 57, Language::English, u8"Pointer Speed"},
    {TextTable::RegionLabelTable, 58, Language::Turkish, u8"Tekerlek hızı"},
    {TextTable::RegionLabelTable, 60, Language::Turkish, u8"Makro ayarları"},
    {TextTable::RegionLabelTable, 60, Language::English, u8"Macro Settings"},
    {TextTable::RegionLabelTable, 62, Language::Turkish, u8"Makro bilgisi"},
    {TextTable::RegionLabelTable, 62, Language::TraditionalChinese, u8"巨集資訊"},
    {TextTable::RegionLabelTable, 62, Language::English, u8"Macro Info"},
    {TextTable::RegionLabelTable, 63, Language::Turkish, u8"Makro listesi"},
    {TextTable::RegionLabelTable, 63, Language::English, u8"Macro List"},
    {TextTable::RegionLabelTable, 64, Language::English, u8"Open"},
    {TextTable::RegionLabelTable, 67, Language::Turkish, u8"Makroyu sil"},
    {TextTable::RegionLabelTable, 67, Language::English, u8"Delete"},
    {TextTable::RegionLabelTable, 68, Language::Turkish, u8"Düzenle"},
    {TextTable::RegionLabelTable, 69, Language::Turkish, u8"İşaretçi hassasiyetini artır"},
    {TextTable::RegionLabelTable, 71, Language::Turkish, u8"Bir seferde bir ekran"},
    {TextTable::RegionLabelTable, 71, Language::TraditionalChinese, u8"一次捲動一個螢幕"},
    {TextTable::RegionLabelTable, 71, Language::English, u8"One screen at a time"},
    {TextTable::RegionLabelTable, 114, Language::Turkish, u8"Hızlı ayar"},
    {TextTable::RegionLabelTable, 115, Language::Turkish, u8"Profil 1"},
    {TextTable::RegionLabelTable, 115, Language::English, u8"Profile 1"},
    {TextTable::RegionLabelTable, 116, Language::Turkish, u8"Profil 2"},
    {TextTable::RegionLabelTable, 116, Language::English, u8"Profile 2"},
    {TextTable::RegionLabelTable, 117, Language::Turkish, u8"Profil 3"},
    {TextTable::RegionLabelTable, 117, Language::English, u8"Profile 3"},
    {TextTable::RegionLabelTable, 118, Language::Turkish, u8"Profil 4"},
    {TextTable::RegionLabelTable, 118, Language::English, u8"Profile 4"},
    {TextTable::RegionLabelTable, 119, Language::Turkish, u8"Profil 5"},
    {TextTable::RegionLabelTable, 119, Language::English, u8"Profile 5"},
    {TextTable::RegionLabelTable, 120, Language::Turkish, u8"Profil yükle"},
    {TextTable::RegionLabelTable, 120, Language::TraditionalChinese, u8"載入配置"},
    {TextTable::RegionLabelTable, 120, Language::English, u8"Load Profile"},
    {TextTable::RegionLabelTable, 121, Language::Turkish, u8"Profil kaydet"},
    {TextTable::RegionLabelTable, 121, Language::English, u8"Save Profile"},
    {TextTable::RegionLabelTable, 122, Language::English, u8"Factory Settings"},
    {TextTable::RegionLabelTable, 125, Language::English, u8"Basic Settings"},
    {TextTable::RegionLabelTable, 126, Language::English, u8"Advanced Settings"},
    {TextTable::RegionLabelTable, 129, Language::Turkish, u8"Uygula"},
    {TextTable::RegionLabelTable, 129, Language::TraditionalChinese, u8"套用"},
    {TextTable::RegionLabelTable, 129, Language::English, u8"Apply"},
    {TextTable::FunctionNameTable, 1, Language::Turkish, u8"Sol düğme"},
    {TextTable::FunctionNameTable, 1, Language::English, u8"Left Button"},
    {TextTable::FunctionNameTable, 2, Language::Turkish, u8"Sağ düğme"},
    {TextTable::FunctionNameTable, 2, Language::English, u8"Right Button"},
    {TextTable::FunctionNameTable, 3, Language::Turkish, u8"Orta düğme"},
    {TextTable::FunctionNameTable, 3, Language::English, u8"Middle Button"},
    {TextTable::FunctionNameTable, 4, Language::English, u8"Back"},
    {TextTable::FunctionNameTable, 5, Language::English, u8"Forward"},
    {TextTable::FunctionNameTable, 6, Language::English, u8"Double Click"},
    {TextTable::FunctionNameTable, 8, Language::Turkish, u8"Makro"},
    {TextTable::FunctionNameTable, 9, Language::English, u8"Basic Commands"},
    {TextTable::FunctionNameTable, 10, Language::English, u8"Advanced Commands"},
    {TextTable::FunctionNameTable, 11, Language::English, u8"Media"},
    {TextTable::FunctionNameTable, 12, Language::Turkish, u8"Devre dışı"},
    {TextTable::FunctionNameTable, 12, Language::TraditionalChinese, u8"停用"},
    {TextTable::FunctionNameTable, 12, Language::English, u8"Disabled"},
    {TextTable::FunctionNameTable, 16, Language::English, u8"Select All"},
    {TextTable::FunctionNameTable, 18, Language::Turkish, u8"Yeni"},
    {TextTable::FunctionNameTable, 21, Language::Turkish, u8"Geri al"},
    {TextTable::FunctionNameTable, 21, Language::TraditionalChinese, u8"復原"},
    {TextTable::FunctionNameTable, 22, Language::TraditionalChinese, u8"瀏覽器"},
    {TextTable::FunctionNameTable, 22, Language::English, u8"Browser"},
    {TextTable::FunctionNameTable, 23, Language::TraditionalChinese, u8"開始選單"},
    {TextTable::FunctionNameTable, 23, Language::English, u8"Start Menu"},
    {TextTable::FunctionNameTable, 26, Language::Turkish, u8"DPI değiştir"},
    {TextTable::FunctionNameTable, 28, Language::TraditionalChinese, u8"關閉視窗"},
    {TextTable::FunctionNameTable, 29, Language::Turkish, u8"Dosya gezgini"},
    {TextTable::FunctionNameTable, 29, Language::TraditionalChinese, u8"檔案總管"},
    {TextTable::FunctionNameTable, 29, Language::English, u8"File Explorer"},
    {TextTable::FunctionNameTable, 30, Language::TraditionalChinese, u8"執行"},
    {TextTable::FunctionNameTable, 30, Language::English, u8"Run"},
    {TextTable::FunctionNameTable, 31, Language::English, u8"Show Desktop"},
    {TextTable::FunctionNameTable, 32, Language::English, u8"Lock Computer"},
    {TextTable::FunctionNameTable, 36, Language::English, u8"Previous Track"},
    {TextTable::FunctionNameTable, 40, Language::Turkish, u8"Profili farklı kaydet"},
    {TextTable::FunctionNameTable, 40, Language::English, u8"Save Profile As"},
    {TextTable::FunctionNameTable, 41, Language::Turkish, u8"Profil 1 olarak kaydet"},
    {TextTable::FunctionNameTable, 41, Language::English, u8"Save as Profile 1"},
    {TextTable::FunctionNameTable, 42, Language::Turkish, u8"Profil 2 olarak kaydet"},
    {TextTable::FunctionNameTable, 42, Language::English, u8"Save as Profile 2"},
    {TextTable::FunctionNameTable, 43, Language::Turkish, u8"Profil 3 olarak kaydet"},
    {TextTable::FunctionNameTable, 43, Language::English, u8"Save as Profile 3"},
    {TextTable::FunctionNameTable, 44, Language::Turkish, u8"Profil 4 olarak kaydet"},
    {TextTable::FunctionNameTable, 44, Language::English, u8"Save as Profile 4"},
    {TextTable::FunctionNameTable, 45, Language::Turkish, u8"Profil 5 olarak kaydet"},
    {TextTable::FunctionNameTable, 45, Language::English, u8"Save as Profile 5"},
    {TextTable::MessageTable, 1, Language::Turkish, u8"Tamamlandı"},
    {TextTable::MessageTable, 1, Language::English, u8"Done"},
    {TextTable::MessageTable, 2, Language::Turkish, u8"Hata"},
    {TextTable::MessageTable, 3, Language::Turkish, u8"Başarısız"},
    {TextTable::MessageTable, 3, Language::English, u8"Failed"},
    {TextTable::MessageTable, 4, Language::Turkish, u8"Tamamlandı"},
    {TextTable::MessageTable, 4, Language::English, u8"Done"},
    {TextTable::MessageTable, 6, Language::Turkish, u8"Dosya kaydedildi"},
    {TextTable::MessageTable, 6, Language::TraditionalChinese, u8"檔案已儲存"},
    {TextTable::MessageTable, 7, Language::Turkish, u8"Dosya kaydedilemedi"},
    {TextTable::MessageTable, 7, Language::TraditionalChinese, u8"檔案儲存失敗"},
    {TextTable::MessageTable, 7, Language::English, u8"The file could not be saved"},
    {TextTable::MessageTable, 8, Language::Turkish, u8"Ayarlar fareye gönderilemedi!"},
    {TextTable::MessageTable, 8, Language::TraditionalChinese, u8"無法將設定寫入滑鼠！"},
    {TextTable::MessageTable, 8, Language::English, u8"Could not send the settings to the mouse!"},
    {TextTable::MessageTable, 9, Language::Turkish, u8"Fareden ayarlar okunamadı!"},
    {TextTable::MessageTable, 9, Language::TraditionalChinese, u8"無法讀取滑鼠設定！"},
    {TextTable::MessageTable, 9, Language::English, u8"Could not read the settings from the mouse!"},
    {TextTable::MessageTable, 14, Language::Turkish, u8"Ayarlar fareye yazıldı"},
    {TextTable::MessageTable, 14, Language::TraditionalChinese, u8"設定已寫入滑鼠"},
    {TextTable::MessageTable, 14, Language::English, u8"The settings are now in the mouse"},
    {TextTable::MessageTable, 15, Language::Turkish, u8"Tuş işlevleri fareye gönderilemedi!"},
    {TextTable::MessageTable, 15, Language::TraditionalChinese, u8"無法將按鍵功能寫入滑鼠！"},
    {TextTable::MessageTable, 15, Language::English, u8"Could not send the button functions to the mouse!"},
    {TextTable::MessageTable, 16, Language::Turkish, u8"Dosya eksik:"},
    {TextTable::MessageTable, 16, Language::TraditionalChinese, u8"缺少檔案："},
    {TextTable::MessageTable, 16, Language::English, u8"A file is missing:"},
    {TextTable::ChooserTextTable, 0, Language::Turkish, u8"Makro listesi"},
    {TextTable::ChooserTextTable, 0, Language::English, u8"Macro List"},
    {TextTable::ChooserTextTable, 1, Language::Turkish, u8"Olaylar"},
    {TextTable::ChooserTextTable, 1, Language::TraditionalChinese, u8"事件"},
    {TextTable::ChooserTextTable, 1, Language::English, u8"Events"},
    {TextTable::MouseButtonNameTable, 0, Language::Turkish, u8"Sol düğme"},
    {TextTable::MouseButtonNameTable, 0, Language::English, u8"Left button"},
    {TextTable::MouseButtonNameTable, 1, Language::Turkish, u8"Sağ düğme"},
    {TextTable::MouseButtonNameTable, 1, Language::English, u8"Right button"},
    {TextTable::MouseButtonNameTable, 2, Language::Turkish, u8"Orta düğme"},
    {TextTable::MouseButtonNameTable, 2, Language::English, u8"Middle button"},
    {TextTable::MouseButtonNameTable, 3, Language::Turkish, u8"Geri düğmesi"},
    {TextTable::MouseButtonNameTable, 3, Language::TraditionalChinese, u8"滑鼠後退鍵"},
    {TextTable::MouseButtonNameTable, 3, Language::English, u8"Back button"},
    {TextTable::MouseButtonNameTable, 4, Language::Turkish, u8"İleri düğmesi"},
    {TextTable::MouseButtonNameTable, 4, Language::TraditionalChinese, u8"滑鼠前進鍵"},
    {TextTable::MouseButtonNameTable, 4, Language::English, u8"Forward button"},
    {TextTable::MouseButtonNameTable, 5, Language::Turkish, u8"Yukarı kaydır"},
    {TextTable::MouseButtonNameTable, 5, Language::English, u8"Wheel up"},
    {TextTable::MouseButtonNameTable, 6, Language::Turkish, u8"Aşağı kaydır"},
    {TextTable::MouseButtonNameTable, 6, Language::English, u8"Wheel down"},
    {TextTable::ChooserEventKindTable, 0, Language::Turkish, u8"Bas"},
    {TextTable::ChooserEventKindTable, 0, Language::English, u8"Press"},
    {TextTable::ChooserEventKindTable, 1, Language::Turkish, u8"Bırak"},
    {TextTable::ChooserEventKindTable, 1, Language::TraditionalChinese, u8"放開"},
    {TextTable::ChooserEventKindTable, 1, Language::English, u8"Release"},
    {TextTable::ChooserEventKindTable, 2, Language::Turkish, u8"Bekle"},
    {TextTable::ChooserEventKindTable, 3, Language::Turkish, u8"Fare"},
    {TextTable::ChooserEventKindTable, 4, Language::Turkish, u8"Basılı"},
    {TextTable::ChooserEventKindTable, 4, Language::TraditionalChinese, u8"按住"},
    {TextTable::ChooserEventKindTable, 4, Language::English, u8"Held down"},
    {TextTable::EditorTextTable, 2, Language::Turkish, u8"Bastıktan sonra bekle"},
    {TextTable::EditorTextTable, 2, Language::TraditionalChinese, u8"按下後插入延時"},
    {TextTable::EditorTextTable, 2, Language::English, u8"Delay after press"},
    {TextTable::EditorTextTable, 3, Language::Turkish, u8"Bıraktıktan sonra bekle"},
    {TextTable::EditorTextTable, 3, Language::TraditionalChinese, u8"放開後插入延時"},
    {TextTable::EditorTextTable, 3, Language::English, u8"Delay after release"},
    {TextTable::EditorTextTable, 4, Language::Turkish, u8"Bekleme ekle"},
    {TextTable::EditorTextTable, 4, Language::English, u8"Insert delay"},
    {TextTable::EditorTextTable, 5, Language::Turkish, u8"Sil"},
    {TextTable::EditorTextTable, 6, Language::Turkish, u8"Temizle"},
    {TextTable::EditorTextTable, 7, Language::Turkish, u8"Sol düğme"},
    {TextTable::EditorTextTable, 7, Language::English, u8"Left button"},
    {TextTable::EditorTextTable, 8, Language::Turkish, u8"Sağ düğme"},
    {TextTable::EditorTextTable, 8, Language::English, u8"Right button"},
    {TextTable::EditorTextTable, 9, Language::Turkish, u8"Orta düğme"},
    {TextTable::EditorTextTable, 9, Language::English, u8"Middle button"},
    {TextTable::EditorTextTable, 10, Language::Turkish, u8"Geri düğmesi"},
    {TextTable::EditorTextTable, 10, Language::TraditionalChinese, u8"滑鼠後退鍵"},
    {TextTable::EditorTextTable, 10, Language::English, u8"Back button"},
    {TextTable::EditorTextTable, 11, Language::Turkish, u8"İleri düğmesi"},
    {TextTable::EditorTextTable, 11, Language::TraditionalChinese, u8"滑鼠前進鍵"},
    {TextTable::EditorTextTable, 11, Language::English, u8"Forward button"},
    {TextTable::EditorTextTable, 12, Language::Turkish, u8"Yukarı kaydır"},
    {TextTable::EditorTextTable, 12, Language::English, u8"Wheel up"},
    {TextTable::EditorTextTable, 13, Language::Turkish, u8"Aşağı kaydır"},
    {TextTable::EditorTextTable, 13, Language::English, u8"Wheel down"},
    {TextTable::EditorTextTable, 18, Language::Turkish, u8"Tamam"},
    {TextTable::EditorTextTable, 19, Language::Turkish, u8"İptal"},
    {TextTable::EditorTextTable, 19, Language::English, u8"Cancel"},
    {TextTable::EditorEventKindTable, 0, Language::Turkish, u8"Bas"},
    {TextTable::EditorEventKindTable, 0, Language::English, u8"Press"},
    {TextTable::EditorEventKindTable, 1, Language::Turkish, u8"Bırak"},
    {TextTable::EditorEventKindTable, 1, Language::TraditionalChinese, u8"放開"},
    {TextTable::EditorEventKindTable, 1, Language::English, u8"Release"},
    {TextTable::EditorEventKindTable, 2, Language::Turkish, u8"Bekle"},
    {TextTable::EditorEventKindTable, 3, Language::Turkish, u8"Fare"},
    {TextTable::EditorEventKindTable, 4, Language::Turkish, u8"Basılı"},
    {TextTable::EditorEventKindTable, 4, Language::TraditionalChinese, u8"按住"},
    {TextTable::EditorEventKindTable, 4, Language::English, u8"Held down"},
};

// A replacement name for one key index, matched by plain equality; a key not listed keeps KeyRow's
// name.
struct KeyNameCorrection {
    KeyIndex key;
    std::u8string_view name;
};

// The arrows were a symbol font's code points, which other fonts draw as other shapes.
constexpr KeyNameCorrection kKeyNames[] = {
    {84, u8"↑"},
    {85, u8"←"},
    {86, u8"↓"},
    {87, u8"→"},
    {95, u8"(Num)+"},
    {15, u8"Scroll Lock"},
    {76, u8"Menu"},
};
// clang-format on

constexpr std::array<std::u8string_view, kLanguageCount> kNewMacroPlaceholders{
    u8"<yeni makro>", u8"<新巨集>", u8"<new macro>"};

// Reinterprets UTF-8 code units as char for the std::string_view the callers use: same pointer,
// same length, no copy. Reading char8_t storage through const char* is allowed because char may
// alias any object. The view lives as long as the string it wraps, which at every call here is a
// literal.
std::string_view asChars(std::u8string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

} // namespace

// Linear scan of kCorrections on every call, so the cost grows with the list. Example:
// (RegionLabelTable, 57, English) returns "Pointer Speed" in place of the table's "Mouse Speed".
// (RegionLabelTable, 59, English) has no correction and comes back from the table as "Double-click
// speed".
std::string_view DisplayText(TextTable table, int entry, Language language)
{
    // Stops at the first row matching all three keys, so a later row for the same key would never
    // be read.
    for (const Correction& correction : kCorrections) {
        if (correction.table == table && correction.entry == entry &&
            correction.language == language) {
            // The corrected text is returned whole and nothing of the table text carries over. For
            // example, Turkish entry 11's table text " Rapor oranı" with its leading space becomes
            // "Rapor hızı".
            return asChars(correction.text);
        }
    }
    // No correction, so LookupText answers. That includes its empty view for an unknown table, an
    // entry outside the table or a language outside the enum.
    return LookupText(table, entry, language);
}

// Same first-match scan as DisplayText over the short kKeyNames list. Example: key 84 returns "↑"
// and key 15 returns "Scroll Lock".
std::string_view DisplayKeyName(KeyIndex key)
{
    for (const KeyNameCorrection& correction : kKeyNames) {
        if (correction.key == key) {
            return asChars(correction.name);
        }
    }
    // Reached only when no listed index matched, for in-range and out-of-range indices alike, so
    // KeyRow alone decides the result here.
    return KeyRow(key).name;
}

// Builds a fresh string from the first KeyCombinationSize slots of the combination, in slot order,
// so keys are named in the order they are stored. A size of zero or below skips the loop and
// returns an empty string.
std::string DisplayKeyCombination(const KeyCombination& combination)
{
    std::string text;
    const int size = KeyCombinationSize(combination);
    for (int i = 0; i < size; ++i) {
        if (i > 0) {
            // The separator goes only between names: for two keys it is written once, before the
            // second, and never leads or trails.
            text += '+';
        }
        // Each name passes through DisplayKeyName, so a combination holding key 84 shows "↑" at
        // that place.
        text += DisplayKeyName(combination[static_cast<std::size_t>(i)]);
    }
    return text;
}

// Maps the language to its placeholder by the enum's integer value. kNewMacroPlaceholders must
// therefore list the languages in enum order, the same order as the language tables' columns.
std::string_view NewMacroPlaceholder(Language language)
{
    const int index = static_cast<int>(language);
    // A value cast from an out-of-range integer does not come back empty: it gets the first
    // placeholder, so this function never returns an empty view.
    if (index < 0 || index >= kLanguageCount) {
        return asChars(kNewMacroPlaceholders[0]);
    }
    // The index is known to be in range here, so the size_t cast cannot wrap.
    return asChars(kNewMacroPlaceholders[static_cast<std::size_t>(index)]);
}

// Exact byte comparison against each language's placeholder, with no trimming and no case folding.
// So " <new macro>" with a leading space, or "<New Macro>", returns false.
bool IsNewMacroPlaceholder(std::string_view text)
{
    return std::any_of(
        kNewMacroPlaceholders.begin(), kNewMacroPlaceholders.end(),
        [&](std::u8string_view placeholder) { return asChars(placeholder) == text; });
}

// Trims only the ASCII space character from both ends; tabs, the no-break space U+00A0 and inner
// spaces stay. Example: "  OK " gives first 2 and last 3, so substr(2, 3 - 2 + 1) yields "OK". The
// DPI scale label loses its nine trailing spaces but keeps the gaps between its numbers.
std::string WithoutPlacingSpaces(std::string_view label)
{
    const size_t first = label.find_first_not_of(' ');
    // An empty or all-space label has no non-space character; returning here also keeps npos out
    // of the length arithmetic below.
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-space character exists, so last is at least first and the length last - first + 1 is
    // at least 1.
    const size_t last = label.find_last_not_of(' ');
    return std::string(label.substr(first, last - first + 1));
}

} // namespace bexlan
