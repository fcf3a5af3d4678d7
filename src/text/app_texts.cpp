/*
 * Turns an AppTextId and a Language into the UTF-8 text to show, and builds message boxes whose
 * text comes either from these texts or from MessageTable entries. AppText finds a row of
 * kAppTexts by indexing with the id's numeric value, and accepts the row only if it carries that
 * same id. FormatAppText then fills each "%1" of that text with one argument. UserMessage values
 * from TableMessage or OwnMessage carry only ids, an icon and the argument. MessageText and
 * MessageCaption turn them into strings only when called, in the language passed at that moment.
 */
#include "text/app_texts.h"

#include "text/display_texts.h"

#include <array>
#include <iterator>
#include <utility>

namespace bexlan {
namespace {

// One table row: the id it answers for, plus one text per language, so a lookup can confirm it
// landed on the right row.
struct AppTextRow {
    // Must equal the enum value whose numeric value is this row's index; otherwise AppText returns
    // "" for that id.
    AppTextId id;
    // The column is picked by the Language value cast to an index below kLanguageCount. The texts
    // are string literals, so the views stay valid for the whole run.
    std::array<std::string_view, kLanguageCount> texts; // Turkish, Chinese, English
};

// Keep rows in enum order; the lookup checks it.
constexpr AppTextRow kAppTexts[] = {
    {AppTextId::ButtonDoesNotFit,
     {"Düğme %1 farenin belleğine sığmıyor: makrolar 2000 bayttan fazla yer tutuyor. Bir "
      "makroyu kısaltıp yeniden deneyin.",
      "按鍵 %1 無法寫入滑鼠記憶體：巨集超過 2000 位元組。請縮短巨集後再試。",
      "Button %1 does not fit into the mouse's memory: the macros take more than 2000 bytes. "
      "Shorten a macro and try again."}},
    {AppTextId::MacroShortened,
     {"Bu makronun %1 numaralı olayları düğmeye sığmadı ve dışarıda bırakıldı: makro, hiçbir "
      "tuşun ya da fare düğmesinin basılı kalmadığı son yerde bitiyor.",
      "此巨集的第 %1 "
      "個事件超出按鍵容量，已被略去：巨集在最後一個所有按鍵與滑鼠按鈕都已放開的位置結束。",
      "Events %1 of this macro did not fit into the button and were left out: the macro ends "
      "at the last point where no key or mouse button is held."}},
    {AppTextId::WarningCaption, {"Uyarı", "警告", "Warning"}},
    {AppTextId::MacroFileUnreadable,
     {"Dosya makro dosyası olarak açılamadı: %1", "無法以巨集檔案開啟此檔案：%1",
      "The file could not be opened as a macro file: %1"}},
    {AppTextId::ProfileUnreadable,
     {"Profil okunamadı: %1", "無法讀取配置檔：%1", "The profile could not be read: %1"}},
    {AppTextId::FileNotWritten,
     {"Fareyle aktarım tamamlandı, ancak bir yan dosya yazılamadı: %1",
      "與滑鼠的傳輸已完成，但無法寫入附屬檔案：%1",
      "The transfer with the mouse is done, but a file kept on the side could not be written: %1"}},
    {AppTextId::NotAProfile,
     {"%1 bir profil değil. Geçerli ayarlar korundu.", "%1 不是配置檔。目前的設定保持不變。",
      "%1 is not a profile. The current settings are kept."}},
    {AppTextId::MacroLibraryFull,
     {"Makro listesi dolu: 300 makro var. Yeni bir makro kaydetmeden önce bir makroyu silin.",
      "巨集列表已滿（300 個巨集）。請先刪除一個巨集，再錄製新巨集。",
      "The macro list is full: it holds 300 macros. Delete a macro before recording a new one."}},
    {AppTextId::MacroRecordCounter, {"%1 kayıt", "%1 記錄", "%1 records"}},
    {AppTextId::MacroStatusSlot, {"Makro %1", "巨集 %1", "Macro %1"}},
    {AppTextId::MacroStatusEvents, {"Olay: %1", "事件：%1", "Events: %1"}},
    {AppTextId::MacroStatusFile, {"Dosya: %1", "檔案：%1", "File: %1"}},
    {AppTextId::PointerSettingsNotChanged,
     {"Masaüstünün işaretçi ayarları değiştirilemedi: %1", "無法變更桌面的指標設定：%1",
      "The desktop's pointer settings could not be changed: %1"}},
    {AppTextId::MouseConnected, {"Fare bağlı", "滑鼠已連接", "Mouse connected"}},
    {AppTextId::MouseVirtual, {"Sanal fare", "虛擬滑鼠", "Virtual mouse"}},
    {AppTextId::VirtualMouseMemory,
     {"Sanal farenin belleği: %1", "虛擬滑鼠的記憶體：%1", "The virtual mouse's memory: %1"}},
    {AppTextId::MouseMissing, {"Fare yok", "未連接滑鼠", "No mouse"}},
    {AppTextId::MouseNoAccess,
     {"Fareye erişim yok: bexlanctl udev-rule", "無法存取滑鼠：bexlanctl udev-rule",
      "Mouse not accessible: bexlanctl udev-rule"}},
    {AppTextId::NoMouseToApply,
     {"Bağlı fare yok: ayarlar gönderilmedi. Fareyi takıp yeniden Uygula'ya tıklayın.",
      "未連接滑鼠：設定未傳送。請接上滑鼠後再按一次「套用」。",
      "No mouse is connected: the settings were not sent. Plug the mouse in and click "
      "\"Apply\" again."}},
    {AppTextId::MouseBusy,
     {"Fare şu anda başka bir aktarımla meşgul (başka bir Bexlan penceresi ya da bexlanctl); "
      "fareye dokunulmadı. Biraz sonra yeniden deneyin.",
      "滑鼠正忙於另一個傳輸（另一個 Bexlan 視窗或 bexlanctl）；未對滑鼠進行任何操作。請稍後再試。",
      "The mouse is busy with another transfer (another Bexlan window or bexlanctl); it was "
      "not touched. Try again in a moment."}},
    {AppTextId::MouseNotAccessible,
     {"Fare bağlı, ancak sistem bu kullanıcının onu açmasına izin vermiyor. udev kuralını "
      "kurun (%1), ardından fareyi çıkarıp yeniden takın.",
      "滑鼠已連接，但系統不允許此使用者開啟它。請安裝 udev 規則（%1），然後重新插拔滑鼠。",
      "The mouse is connected, but the system does not let this user open it. Install the udev "
      "rule (%1), then unplug the mouse and plug it in again."}},
    {AppTextId::PointerSettingsKeptHere,
     {"Masaüstü şu işaretçi ayarlarını almadı; yalnızca bu programın pointer.ini dosyasında "
      "saklanıyorlar: %1",
      "桌面未採用下列指標設定，它們只儲存在本程式的 pointer.ini 中：%1",
      "The desktop did not take these pointer settings; they are kept only in this program's "
      "pointer.ini: %1"}},
    {AppTextId::PointerSpeedName, {"işaretçi hızı", "指標速度", "pointer speed"}},
    {AppTextId::WheelScrollLinesName,
     {"tekerlek kaydırma satırları", "滾輪捲動行數", "wheel scroll lines"}},
    {AppTextId::DoubleClickTimeName, {"çift tıklama süresi", "按兩下速度", "double-click time"}},
    {AppTextId::PointerAccelerationName,
     {"gelişmiş işaretçi hassasiyeti", "增強指標的準確性", "enhanced pointer precision"}},
    {AppTextId::NoGnomeSettingsReason,
     {"bu sistemde GNOME masaüstü ayarları yok", "此系統沒有 GNOME 桌面設定",
      "this system has no GNOME desktop settings"}},
    {AppTextId::NoSessionBusReason,
     {"D-Bus oturumu çalışmıyor", "沒有執行中的 D-Bus 工作階段", "no D-Bus session is running"}},
    {AppTextId::NotGnomeDesktopReason,
     {"masaüstü GNOME değil", "桌面不是 GNOME", "the desktop is not GNOME"}},
    {AppTextId::GnomeHasNoSuchSettingReason,
     {"GNOME'da böyle bir ayar yok", "GNOME 沒有此設定", "GNOME has no such setting"}},
    {AppTextId::UnsavedCaption, {"Kaydedilmemiş değişiklikler", "未儲存的變更", "Unsaved changes"}},
    {AppTextId::UnsavedSettings,
     {"Ayarlar henüz fareye gönderilmedi (Uygula).", "設定尚未傳送到滑鼠（「套用」）。",
      "The settings have not been sent to the mouse (\"Apply\")."}},
    {AppTextId::UnsavedMacros,
     {"Makro listesi bir dosyaya kaydedilmedi.", "巨集列表尚未儲存到檔案。",
      "The macro list has not been saved to a file."}},
    {AppTextId::CloseAnyway,
     {"Yine de kapatılsın mı? Bu değişiklikler kaybolacak.", "仍要關閉嗎？這些變更將會遺失。",
      "Close anyway? These changes will be lost."}},
    {AppTextId::CloseWithoutSaving, {"Kaydetmeden kapat", "不儲存並關閉", "Close without saving"}},
    {AppTextId::KeepWindowOpen, {"Geri dön", "返回", "Go back"}},
    {AppTextId::LanguageNotRemembered,
     {"Dil seçimi bir sonraki açılış için saklanamadı: %1", "無法儲存語言選擇供下次啟動使用：%1",
      "The language choice could not be kept for the next start: %1"}},
    {AppTextId::ProfileMacrosNotLoaded,
     {"Ayarlar yüklendi, ancak profilin adını verdiği makro dosyası okunamadı; makro listesi "
      "olduğu gibi kaldı: %1",
      "設定已載入，但無法讀取配置檔所指的巨集檔案；巨集列表保持不變：%1",
      "The settings were loaded, but the macro file the profile names could not be read; the "
      "macro list stays as it was: %1"}},
    {AppTextId::InterruptedSaveFinished,
     {"Yarıda kalmış bir kaydetme tamamlandı; şu dosyalar yeniden aynı kayda ait: %1",
      "已完成先前中斷的儲存，以下檔案再次屬於同一次儲存：%1",
      "A save that was interrupted has been finished; these files belong to one save again: "
      "%1"}},
    {AppTextId::InterruptedSaveNotFinished,
     {"Yarıda kalmış bir kaydetme tamamlanamadı: %1", "無法完成先前中斷的儲存：%1",
      "A save that was interrupted could not be finished: %1"}},
    {AppTextId::KeysOnlyWhileFocused,
     {"Yalnızca bu pencere odaktayken basılan tuşlar kaydedilir.",
      "僅記錄此視窗取得焦點時輸入的按鍵。",
      "Only keys typed while this window has the focus are recorded."}},
    {AppTextId::ButtonRowName, {"Düğme %1", "按鍵 %1", "Button %1"}},
    {AppTextId::MinimiseName, {"Simge durumuna küçült", "最小化", "Minimise"}},
    {AppTextId::CloseName, {"Kapat", "關閉", "Close"}},
    {AppTextId::LanguageChoiceName, {"Dil", "語言", "Language"}},
    {AppTextId::DpiName, {"DPI", "DPI", "DPI"}},
    {AppTextId::BreathingLevelName, {"Nefes seviyesi", "呼吸等級", "Breathing level"}},
    {AppTextId::LightLevelName, {"Işık %1 seviyesi", "燈 %1 亮度", "Light %1 level"}},
    {AppTextId::WheelLinesName, {"Çentik başına satır", "每格滾動行數", "Lines per notch"}},
    {AppTextId::MacroNameFieldName, {"Makro adı", "巨集名稱", "Macro name"}},
    {AppTextId::RecordedEventsName, {"Kaydedilen olaylar", "已錄製的事件", "Recorded events"}},
    {AppTextId::DelayName, {"Gecikme", "延遲", "Delay"}},
    {AppTextId::KeyCombinationName, {"Tuş kombinasyonu", "按鍵組合", "Key combination"}},
    {AppTextId::RecordingHint,
     {"Her tuş kaydediliyor. Shift+Esc: kaydı durdur", "正在錄製每個按鍵。Shift+Esc：停止錄製",
      "Every key is recorded. Shift+Esc: stop recording"}},
    {AppTextId::RecordingStoppedHint,
     {"Kayıt durdu. Burada Enter: yeniden kaydet", "錄製已停止。在此按 Enter：重新錄製",
      "Recording stopped. Enter here: record again"}},
    {AppTextId::ProfileRepaired,
     {"Profil düzeltmelerle yüklendi: %1.", "配置檔已載入，但有修正：%1。",
      "The profile was loaded with corrections: %1."}},
    {AppTextId::ProfileEntriesMissing,
     {"eksik ayarlar, fabrika değerleri verildi: %1", "缺少的設定（已採用出廠值）：%1",
      "missing settings, given the factory values: %1"}},
    {AppTextId::ProfileValuesCorrected,
     {"aralık dışı değerler, düzeltildi: %1", "超出範圍的值（已修正）：%1",
      "values out of range, corrected: %1"}},
    // A mouse that is there but was not read, and what the window replaces in it.
    {AppTextId::MouseNotRead,
     {"Fare okunmadı: yeniden okumak için tıklayın", "未讀取滑鼠：按此重新讀取",
      "Mouse not read: click to read it again"}},
    {AppTextId::MouseFoundNotRead,
     {"Fare bulundu ancak okunamadı. Pencere farenin ayarlarını değil, fabrika ayarlarını "
      "gösteriyor. Yeniden denemek için başlıktaki \"Fare okunmadı\" yazısına tıklayın.",
      "已找到滑鼠，但無法讀取。視窗顯示的是出廠設定，而不是滑鼠中的設定。"
      "請按標題列中的「未讀取滑鼠」重新讀取。",
      "The mouse was found but could not be read. The window shows the factory settings, not "
      "the mouse's. Click \"Mouse not read\" in the title bar to try again."}},
    {AppTextId::ReadMouseAgainHint,
     {"Farenin ayarlarını yeniden okumak için tıklayın", "按此重新讀取滑鼠中的設定",
      "Click to read the mouse's settings again"}},
    {AppTextId::ReplaceUnreadCaption,
     {"Farenin ayarlarını değiştir", "取代滑鼠中的設定", "Replace the mouse's settings"}},
    {AppTextId::ReplaceUnreadQuestion,
     {"Fare okunamadı, bu yüzden pencere farede olanı göstermiyor. Uygulamak, faredeki her "
      "şeyi (düğmeler, makrolar, ışıklar, DPI, hız) penceredeki ayarlarla değiştirir.",
      "無法讀取滑鼠，因此視窗並未顯示滑鼠中的內容。套用會以視窗中的設定取代滑鼠中的一切"
      "（按鍵、巨集、燈光、DPI、回報率）。",
      "The mouse could not be read, so the window does not show what it holds. Applying "
      "replaces everything in the mouse (buttons, macros, lights, DPI, rate) with the window's "
      "settings."}},
    {AppTextId::ReplaceUnreadProceed,
     {"Faredekileri değiştir", "取代滑鼠中的設定", "Replace what the mouse holds"}},
    {AppTextId::ReadAgainQuestion,
     {"Fare yeniden okunsun mu? Pencerede yapılan değişikliklerin yerini faredeki ayarlar alır.",
      "要重新讀取滑鼠嗎？視窗中所做的變更將被滑鼠中的設定取代。",
      "Read the mouse again? The changes made in the window are replaced by what the mouse "
      "holds."}},
    {AppTextId::ReadAgainProceed, {"Fareyi oku", "讀取滑鼠", "Read the mouse"}},
    {AppTextId::KeepWindowSettings,
     {"Penceredekileri koru", "保留視窗中的設定", "Keep the window's settings"}},
    {AppTextId::FactoryCaption, {"Fabrika ayarları", "出廠設定", "Factory settings"}},
    {AppTextId::FactoryQuestion,
     {"Fabrika ayarları şunların yerini alır: farenin düğmeleri, makroları, ışıkları, DPI'ı ve "
      "hızı, ayrıca masaüstünün işaretçi ayarları (işaretçi hızı, tekerlek satırları, çift "
      "tıklama süresi). Yazmadan önce farenin şu anki ayarlarının bir kopyası saklanır.",
      "出廠設定將取代：滑鼠的按鍵、巨集、燈光、DPI 與回報率，以及桌面的指標設定"
      "（指標速度、滾輪行數、按兩下速度）。寫入前會先儲存滑鼠目前設定的副本。",
      "The factory settings replace the mouse's buttons, macros, lights, DPI and rate, and the "
      "desktop's pointer settings (pointer speed, wheel lines, double-click time). A copy of "
      "what the mouse holds now is kept before anything is written."}},
    {AppTextId::FactoryProceed,
     {"Fabrika ayarlarını yükle", "恢復出廠設定", "Restore the factory settings"}},
    {AppTextId::KeepCurrentSettings,
     {"Şu anki ayarları koru", "保留目前的設定", "Keep the current settings"}},
    {AppTextId::FactoryWithoutBackup,
     {"Farenin ayarlarının kopyası saklanamadı: %1. Fabrika ayarları yine de yüklensin mi?",
      "無法儲存滑鼠設定的副本：%1。仍要恢復出廠設定嗎？",
      "No copy of the mouse's settings could be kept: %1. Restore the factory settings "
      "anyway?"}},
    {AppTextId::BackupKept,
     {"Farenin önceki ayarları %1 yedeğinde saklanıyor ('bexlanctl restore %1' onları geri "
      "yazar).",
      "滑鼠先前的設定已儲存為備份 %1（'bexlanctl restore %1' 可將其寫回）。",
      "The mouse's previous settings are kept as backup %1 ('bexlanctl restore %1' puts them "
      "back)."}},
    {AppTextId::MouseDisconnectedDuringApply,
     {"Ayarlar gönderilirken fare çıkarıldı.", "傳送設定時滑鼠已中斷連接。",
      "The mouse was disconnected while the settings were sent."}},
    {AppTextId::NothingWritten,
     {"Fareye hiçbir şey yazılmadı: önceki ayarlarının hepsini koruyor.",
      "沒有寫入滑鼠任何內容：滑鼠保留先前的全部設定。",
      "Nothing was written to the mouse: it keeps all its previous settings."}},
    {AppTextId::HalfWritten,
     {"Fare yeni DPI, hız ve ışık ayarlarını aldı, ancak önceki düğmelerini ve makrolarını "
      "koruyor.",
      "滑鼠已採用新的 DPI、回報率與燈光設定，但保留先前的按鍵與巨集。",
      "The mouse took the new DPI, rate and light settings, but keeps its previous buttons and "
      "macros."}},
    {AppTextId::NoButtonMapInterfaceApplied,
     {"Fare yeni DPI, hız ve ışık ayarlarını aldı, ancak düğmeleri için bir arabirim sunmuyor: "
      "önceki düğmelerini ve makrolarını koruyor.",
      "滑鼠已採用新的 DPI、回報率與燈光設定，但未提供按鍵設定的介面：保留先前的按鍵與巨集。",
      "The mouse took the new DPI, rate and light settings, but offers no interface for its "
      "buttons: it keeps its previous buttons and macros."}},
    {AppTextId::TryVirtualMouse,
     {"Bağlı fare yok; takıldığında pencere onu okur. Bexlan'ı faresiz denemek için sanal "
      "fareyle başlatın: 'bexlan --virtual-mouse' ya da menü kaydındaki \"Faresiz dene\" "
      "eylemi.",
      "未連接滑鼠；接上後視窗會讀取它。若要在沒有滑鼠的情況下試用 Bexlan，請以虛擬滑鼠啟動："
      "'bexlan --virtual-mouse'，或選單項目中的「不接滑鼠試用」動作。",
      "No mouse is connected; the window reads it as soon as it is plugged in. To try Bexlan "
      "without a mouse, start it with the virtual mouse: 'bexlan --virtual-mouse', or the menu "
      "entry's action \"Try without a mouse\"."}},
    // Work that one click would throw away, and macros a button cannot use.
    {AppTextId::LoadAnyway,
     {"Profil yine de yüklensin mi? Penceredeki ayarlar değişecek.",
      "仍要載入配置嗎？視窗中的設定將被取代。",
      "Load the profile anyway? The settings in the window will be replaced."}},
    {AppTextId::LoadAnywayWithMacros,
     {"Profil yine de yüklensin mi? Penceredeki ayarlar ve makro listesi değişecek.",
      "仍要載入配置嗎？視窗中的設定與巨集列表將被取代。",
      "Load the profile anyway? The settings and the macro list in the window will be "
      "replaced."}},
    {AppTextId::LoadWithoutApplying, {"Yine de yükle", "仍要載入", "Load anyway"}},
    {AppTextId::ProfileSlotEmpty,
     {"%1 henüz boş: hiçbir şey değişmedi. Ayarları oraya \"Profil kaydet\" ile kaydedin.",
      "%1 尚無內容：未做任何變更。請用「保存配置」將設定存到該處。",
      "%1 holds nothing yet: nothing was changed. Save the settings there with \"Save "
      "Profile\"."}},
    {AppTextId::EditorRecordingLost,
     {"Burada kaydedilen makro saklanmadı.", "在此錄製的巨集尚未保留。",
      "The macro recorded here has not been kept."}},
    {AppTextId::EditorCloseAnyway,
     {"Düzenleyici yine de kapatılsın mı? Kayıt kaybolacak.",
      "仍要關閉編輯器嗎？錄製內容將會遺失。",
      "Close the editor anyway? The recording will be lost."}},
    {AppTextId::DiscardRecording, {"Kaydı at", "捨棄錄製", "Discard the recording"}},
    {AppTextId::NoMacroToChoose,
     {"Seçilecek makro yok.", "沒有可選擇的巨集。", "There is no macro to choose yet."}},
    {AppTextId::RecordMacroFirst,
     {"Önce gelişmiş sayfada \"Düzenle\" ile bir makro kaydedin.",
      "請先在進階頁面用「編輯」錄製巨集。",
      "Record one with \"Edit\" on the advanced page first."}},
    {AppTextId::MacroButtonsEmpty,
     {"\"Makro\" olarak ayarlı ama makrosu olmayan düğmeler basılınca hiçbir şey yapmaz: %1. "
      "Onlara bir makro seçin.",
      "以下按鍵設為「巨集」但沒有巨集，按下時不會有任何作用：%1。請為它們選擇巨集。",
      "Buttons set to \"Macro\" without a macro do nothing when pressed: %1. Choose a macro "
      "for them."}},
    {AppTextId::EmptyMacroFunction, {"Makro (boş)", "巨集（空）", "Macro (empty)"}},
    {AppTextId::MacroRecordsKeptHint,
     {"fare ilk 25 kaydı tutar; gerisi yalnızca kitaplıkta kalır",
      "滑鼠只保留前 25 筆記錄；其餘只保存在巨集庫中",
      "the mouse keeps the first 25 records; the rest are kept in the library only"}},
    {AppTextId::DeleteUsedMacro,
     {"Bu makroya ayarlı düğmeler: %1. Listeden yine de silinsin mi? Düğmeler kendi kopyalarını "
      "tutar.",
      "設為此巨集的按鍵：%1。仍要從列表中刪除嗎？這些按鍵會保留各自的副本。",
      "Buttons set to this macro: %1. Delete it from the list anyway? The buttons keep their "
      "copy."}},
    {AppTextId::DeleteMacroAnyway, {"Yine de sil", "仍要刪除", "Delete anyway"}},
    {AppTextId::MacroLibraryNotReopened,
     {"Son açılan makro dosyası yeniden açılamadı: %1", "無法重新開啟上次使用的巨集檔案：%1",
      "The macro file last used could not be opened again: %1"}},
};

} // namespace

// Constant-time lookup with no search: the id's value is the row index and the language's value is
// the column. Any mismatch yields an empty view rather than another id's text. For example, if two
// rows were swapped, both ids would return "", not each other's text.
std::string_view AppText(AppTextId id, Language language)
{
    // AppTextId has no explicit values, so they run 0, 1, 2, and so on in declaration order;
    // WarningCaption is 2, which is the third row.
    const auto row = static_cast<std::size_t>(id);
    // Only used as a column index after the bound check below.
    const auto block = static_cast<std::size_t>(language);
    // The row bound is tested first, and || stops there, so kAppTexts[row] is never read past the
    // end. The id check catches a table out of order. The language bound keeps texts[block] inside
    // the array.
    if (row >= std::size(kAppTexts) || kAppTexts[row].id != id || block >= kLanguageCount) {
        // An empty view. FormatAppText then loops over nothing and returns "", dropping its
        // argument, so a bad id or language shows as blank text.
        return {};
    }
    return kAppTexts[row].texts[block];
}

// One left-to-right pass that replaces only the exact pair "%1". For example, MacroStatusSlot in
// English with argument "7" gives "Macro 7". The argument is copied in as it is, so a "%1" inside
// it is not expanded again.
std::string FormatAppText(AppTextId id, Language language, std::string_view argument)
{
    const std::string_view text = AppText(id, language);
    std::string out;
    // Reserving the text length plus one argument covers a single placeholder with two bytes to
    // spare. A text with two "%1", such as BackupKept, may grow once more.
    out.reserve(text.size() + argument.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The i + 1 bound keeps a trailing '%' from reading past the end; such a '%' is copied as
        // is. So are "%2" and a lone '%' in the middle of a text.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            out += argument;
            // Skips the '1' so it is not copied after the argument.
            ++i;
        } else {
            // Bytes are copied one by one. In UTF-8, a multi-byte sequence never contains the byte
            // for '%', so Turkish and Chinese characters pass through whole and are never mistaken
            // for a placeholder.
            out += text[i];
        }
    }
    return out;
}

// A message whose text is a MessageTable entry. It has no appText and an empty argument, so
// MessageText takes the table path.
UserMessage TableMessage(int messageEntry, int captionEntry, MessageIcon icon)
{
    // Fields in declaration order: messageEntry, captionEntry, icon, appText, argument.
    return UserMessage{messageEntry, captionEntry, icon, std::nullopt, {}};
}

// A message whose text is one of this file's own texts with its "%1" filled. Its caption still
// comes from MessageTable through captionEntry.
UserMessage OwnMessage(AppTextId text, std::string argument, int captionEntry, MessageIcon icon)
{
    // -1 marks that no MessageTable entry supplies the text. appText being set is what MessageText
    // actually tests.
    return UserMessage{-1, captionEntry, icon, text, std::move(argument)};
}

// The language is applied here, not when the message is built, so the same UserMessage can be
// rendered again in another language with the same result rules.
std::string MessageText(const UserMessage& message, Language language)
{
    // appText wins whenever it is set, whatever messageEntry holds.
    if (message.appText) {
        // The argument fills every "%1". An id or language outside the table yields "".
        return FormatAppText(*message.appText, language, message.argument);
    }
    // Copied into a std::string, so the caller owns the result independently of the table's
    // storage.
    return std::string(DisplayText(TextTable::MessageTable, message.messageEntry, language));
}

// The caption is always a MessageTable entry, chosen by captionEntry, for table messages and own
// messages alike.
std::string MessageCaption(const UserMessage& message, Language language)
{
    // The same lookup as the table path of MessageText, only with captionEntry in place of
    // messageEntry.
    return std::string(DisplayText(TextTable::MessageTable, message.captionEntry, language));
}

} // namespace bexlan
