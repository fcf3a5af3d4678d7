// The click dispatcher of the main controller over the virtual mouse: settings clicks and
// their repaints, Space, pages, the macro library's commands, profiles, uploads and the ways
// the window ends.
#include "control/click_dispatcher.h"
#include "core/button_functions.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "support/controller_fixture.h"
#include "support/interrupted_save.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace bexlan {
namespace {

// Exercises the main window's click handling through the ControllerTest fixture. Each test first
// sets the settings record, the window state or the macro library directly, then calls dispatch,
// click, clickAt or space with a region id. It then checks the values, the regions the view was
// told to repaint, the messages and dialogs the scripted prompts collected, and what reached the
// virtual mouse's memory. File dialogs and yes/no questions are answered ahead of the click with
// answerNextDialog and answerNextQuestion, and a dialog with no queued answer leaves everything as
// it was. Profiles and macro sets are written into the scratch folder before the click that loads
// them.
MacroRecord clickMacro(uint8_t button)
{
    // A press followed by the release of the same button is the whole record, so tests can compare
    // a stored slot with == against a fresh clickMacro of the same button.
    MacroRecord record;
    record.Append(MacroEvent::MouseDown(button));
    record.Append(MacroEvent::MouseUp(button));
    return record;
}

// Message checks use prefix and substring matches where the rest of the text carries a path or a
// system error string that the test does not pin down.
bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.starts_with(prefix);
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Every test here starts from the window as start() leaves it. messages() returns what the
// scripted prompts showed, indexed in the order shown.
class DispatcherTest : public ControllerTest {
protected:
    void SetUp() override { start(); }

    const std::vector<ScriptedPrompts::Message>& messages() { return m_prompts.messages(); }
};

// --- Settings clicks ----------------------------------------------------------------------

TEST_F(DispatcherTest, StepperAtItsLimitRepaintsOnlyTheArrow)
{
    // With XDpi at 5, its top step, Up leaves the value alone and repaints only the pressed arrow.
    // The number and the slider are not repainted.
    settings()[XDpi] = 5;
    dispatch(XDpiUp);
    EXPECT_EQ(settings()[XDpi], 5);
    // takeInvalidated also empties the set. Without that, the HShine check below would still see
    // XDpiUp.
    EXPECT_EQ(m_view.takeInvalidated(), std::set<int>{XDpiUp});

    // The same rule holds at the bottom of a range: HShine at 0 with Down stays 0.
    settings()[HShine] = 0;
    dispatch(HShineDown);
    EXPECT_EQ(settings()[HShine], 0);
    EXPECT_EQ(m_view.takeInvalidated(), std::set<int>{HShineDown});

    // A step that changes the value also redraws the number and the slider.
    dispatch(XDpiDown);
    // XDpi was left at 5 above, so Down gives 5 - 1 = 4.
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(m_view.takeInvalidated(), (std::set<int>{XDpiDown, XDpi, DpiSlider}));
}

TEST_F(DispatcherTest, DpiUpFiveTimesThenASixth)
{
    // From 0, five Up clicks reach 5. The sixth finds the limit and changes nothing, so the range
    // tops out at 5.
    settings()[XDpi] = 0;
    for (int i = 0; i < 5; ++i) {
        click(XDpiUp);
    }
    EXPECT_EQ(settings()[XDpi], 5);
    click(XDpiUp);
    EXPECT_EQ(settings()[XDpi], 5);
}

TEST_F(DispatcherTest, OneReportRateLeftSet)
{
    // The four rates form a radio group. Clicking 1000 Hz after 250 Hz clears 250 Hz, so the four
    // flags always sum to 1.
    click(Rate250Hz);
    click(Rate1000Hz);
    EXPECT_EQ(settings()[Rate125Hz] + settings()[Rate250Hz] + settings()[Rate500Hz] +
                  settings()[Rate1000Hz],
              1);
    EXPECT_EQ(settings()[Rate1000Hz], 1);
}

TEST_F(DispatcherTest, SpaceRepeatsTheLastClick)
{
    // Space before any click has nothing to repeat, so XDpi stays 1. After Up makes it 2, Space
    // repeats Up and makes it 3. Breathing is a toggle, so a click followed by Space flips it and
    // flips it back.
    settings()[XDpi] = 1;
    space();
    EXPECT_EQ(settings()[XDpi], 1) << "nothing to repeat before the first click";
    click(XDpiUp);
    EXPECT_EQ(settings()[XDpi], 2);
    space();
    EXPECT_EQ(settings()[XDpi], 3);
    click(Breathing);
    space();
    EXPECT_EQ(settings()[Breathing], 0) << "the toggle flipped twice";
}

TEST_F(DispatcherTest, PageTabsShowTheNameEntryOnlyOnTheAdvancedPage)
{
    // The page tabs are a radio pair in the settings values too. AdvancedPage becomes 1 and
    // BasicPage 0, alongside CurrentPage and the name entry's visibility.
    click(AdvancedPage);
    EXPECT_EQ(state().CurrentPage, Page::Advanced);
    EXPECT_TRUE(m_view.nameEntryShown());
    EXPECT_EQ(settings()[AdvancedPage], 1);
    EXPECT_EQ(settings()[BasicPage], 0);
    click(BasicPage);
    EXPECT_EQ(state().CurrentPage, Page::Basic);
    EXPECT_FALSE(m_view.nameEntryShown());
}

// --- Macro library ------------------------------------------------------------------------

TEST_F(DispatcherTest, RowAfterTheLastMacroShowsTheNewMacroText)
{
    // Three macros fill rows 0 to 2. A click 6 pixels into row 3 (list.top + 3 * kListRowHeight +
    // 6) hits the free row after the last, so SelectedMacro is 3 and the entry shows the new-macro
    // text in the window's starting language. The second click lands in row 1, whose macro
    // FillLibrary names m2.
    FillLibrary(library(), 3);
    controller().showPage(Page::Advanced);
    const Rect list = RegionRect(MacroList);
    clickAt(MacroList, Point{list.left + 10, list.top + 3 * kListRowHeight + 6});
    EXPECT_EQ(state().macroList.SelectedMacro, 3);
    EXPECT_EQ(m_view.name, "<yeni makro>");

    clickAt(MacroList, Point{list.left + 10, list.top + kListRowHeight + 6});
    EXPECT_EQ(state().macroList.SelectedMacro, 1);
    EXPECT_EQ(m_view.name, "m2");
}

TEST_F(DispatcherTest, RenameNamesTheSelectedMacro)
{
    FillLibrary(library(), 2);
    // Rename writes the entry's text into MacroNames at the selected index, and non-ASCII UTF-8
    // letters come back unchanged.
    state().macroList.SelectedMacro = 1;
    m_view.name = "Şarjör";
    dispatch(MacroNameButton);
    EXPECT_EQ(library().MacroNames[1], "Şarjör");
}

// The entry names the free slot now selected: the deleted macro's name left in it would be
// taken for a name typed for the next macro.
TEST_F(DispatcherTest, DeletingTheOnlyMacroShowsTheFreeSlotInTheNameEntry)
{
    FillLibrary(library(), 1);
    m_view.name = "m1";
    dispatch(DeleteMacroButton);
    EXPECT_EQ(library().MacroCount, 0u);
    EXPECT_EQ(state().macroList.SelectedMacro, 0);
    EXPECT_EQ(m_view.name, std::string(kNewMacroName));
}

TEST_F(DispatcherTest, DeletingTheLastOfSeveralSelectsTheNewLast)
{
    // Index 2 is the last of three. After the delete the count is 2 and index 2 would be the free
    // slot, so the selection moves to 1, and that macro's name, m2, goes into the entry.
    FillLibrary(library(), 3);
    state().macroList.SelectedMacro = 2;
    dispatch(DeleteMacroButton);
    EXPECT_EQ(library().MacroCount, 2u);
    EXPECT_EQ(state().macroList.SelectedMacro, 1);
    EXPECT_EQ(m_view.name, "m2");
}

TEST_F(DispatcherTest, EditorRecordsInTheFreeSlotAndCancelKeepsAll)
{
    // With two macros, index 2 is the free slot, so the editor opens on an empty record
    // (eventCount 0). Its answer becomes a third macro in slot 2, and the selection moves on to
    // the next free slot, 3.
    FillLibrary(library(), 2);
    state().macroList.SelectedMacro = 2;
    m_windows.editorAnswer = clickMacro(kLeftButtonBit);
    dispatch(EditMacroButton);
    ASSERT_EQ(m_windows.editedRecords.size(), 1u);
    EXPECT_EQ(m_windows.editedRecords[0].eventCount, 0) << "the editor starts on the free slot";
    EXPECT_EQ(library().MacroCount, 3u);
    EXPECT_EQ(state().macroList.SelectedMacro, 3);
    EXPECT_EQ(library().MacroSlots[2], clickMacro(kLeftButtonBit));

    // With no editorAnswer the edit ends without a record, so slot 0 and the count of 3 stay as
    // they were.
    m_windows.editorAnswer.reset();
    state().macroList.SelectedMacro = 0;
    const MacroRecord before = library().MacroSlots[0];
    dispatch(EditMacroButton);
    EXPECT_EQ(library().MacroSlots[0], before);
    EXPECT_EQ(library().MacroCount, 3u);
}

TEST_F(DispatcherTest, FullLibraryEditsItsMacrosButRefusesANewOne)
{
    // 300 macros make the list full. Editing slot 4 still opens the editor and stores its answer
    // without a message. Index 300, the free slot after the last, gets the full-list message and
    // no editor.
    FillLibrary(library(), 300);
    controller().setLanguage(Language::English);
    m_windows.editorAnswer = clickMacro(kLeftButtonBit);
    state().macroList.SelectedMacro = 4;
    dispatch(EditMacroButton);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u);
    EXPECT_EQ(library().MacroSlots[4], clickMacro(kLeftButtonBit));
    EXPECT_TRUE(messages().empty());

    state().macroList.SelectedMacro = 300;
    dispatch(EditMacroButton);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u) << "no editor for a new macro";
    EXPECT_EQ(library().MacroCount, 300u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(startsWith(messages()[0].text, "The macro list is full")) << messages()[0].text;
}

// Without a file to save to, Save asks where as "Save as" does; cancelled, nothing happens.
TEST_F(DispatcherTest, SaveWithoutAFileAsksWhere)
{
    FillLibrary(library(), 2);
    dispatch(SaveMacroButton);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(m_prompts.dialogs().size(), 1u);
    EXPECT_EQ(m_prompts.dialogs()[0].kind, ScriptedPrompts::DialogKind::Save);
    // The save dialog hides the read-only box and lets an extension differ from the default. It
    // does not require the file to exist.
    EXPECT_EQ(m_prompts.dialogs()[0].request.flags,
              FileDialogFlag::HideReadOnly | FileDialogFlag::ExtensionDifferent);
    EXPECT_TRUE(library().MacroFilePath.empty());
}

TEST_F(DispatcherTest, SaveAsThenSaveWritesBothFiles)
{
    FillLibrary(library(), 2);
    // Save As writes a.mac and a.name, with the same stem, side by side. Both the library and the
    // settings record take the new path, and the success text and caption come in the starting
    // language.
    const std::filesystem::path macroFile = scratch() / "a.mac";
    m_prompts.answerNextDialog(macroFile);
    dispatch(SaveMacroAsButton);

    ASSERT_EQ(m_prompts.dialogs().size(), 1u);
    const FileDialogRequest& request = m_prompts.dialogs()[0].request;
    EXPECT_EQ(m_prompts.dialogs()[0].kind, ScriptedPrompts::DialogKind::Save);
    EXPECT_EQ(request.defaultExtension, "mac");
    EXPECT_EQ(request.initialName, "*.mac");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "MACRO File (*.mac)");
    EXPECT_EQ(request.filters[0].pattern, "*.mac");
    EXPECT_EQ(request.flags, FileDialogFlag::HideReadOnly | FileDialogFlag::ExtensionDifferent);

    EXPECT_TRUE(std::filesystem::exists(macroFile));
    EXPECT_TRUE(std::filesystem::exists(scratch() / "a.name"));
    EXPECT_EQ(library().MacroFilePath, macroFile.string());
    EXPECT_EQ(settings().MacroFilePath, macroFile.string()) << "a profile names the new file";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Dosya kaydedildi");
    EXPECT_EQ(messages()[0].caption, "Tamamlandı");

    // A later Save goes to the same two files without asking.
    library().MacroNames[0] = "renamed";
    dispatch(SaveMacroButton);
    EXPECT_EQ(m_prompts.dialogs().size(), 1u);
    // Rereading into a fresh library with LoadMacroLibrary shows the rename reached the disk, not
    // only memory. The dialog count staying at 1 shows no second dialog was opened.
    auto reread = std::make_unique<MacroLibrary>();
    EXPECT_TRUE(LoadMacroLibrary(*reread, macroFile.string()));
    EXPECT_EQ(reread->MacroCount, 2u);
    EXPECT_EQ(reread->MacroNames[0], "renamed");
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(DispatcherTest, FailedSavesSayTheFileSaveFailed)
{
    FillLibrary(library(), 1);
    controller().setLanguage(Language::English);

    // A path inside a folder that does not exist makes the macro file's own write fail, and the
    // caption becomes the error caption.
    m_prompts.answerNextDialog(scratch() / "missing-folder" / "a.mac");
    dispatch(SaveMacroAsButton);
    ASSERT_EQ(messages().size(), 1u);
    // The table's text, then what failed and why.
    EXPECT_TRUE(startsWith(messages()[0].text, "The file could not be saved\n"));
    EXPECT_TRUE(contains(messages()[0].text, "missing-folder/a.mac"));
    EXPECT_TRUE(contains(messages()[0].text, "No such file or directory"));
    EXPECT_EQ(messages()[0].caption, "Error");

    // The macro file could be written but the name file cannot: neither is.
    std::filesystem::create_directory(scratch() / "b.name");
    m_prompts.answerNextDialog(scratch() / "b.mac");
    dispatch(SaveMacroAsButton);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(startsWith(messages()[1].text, "The file could not be saved\n"));
    EXPECT_TRUE(contains(messages()[1].text, "b.name': Is a directory"));
    EXPECT_FALSE(std::filesystem::exists(scratch() / "b.mac"));
}

TEST_F(DispatcherTest, OpeningAMacroFileLoadsItAndShowsTheFirstName)
{
    // The source set is saved through its own two paths, so the opened .mac has its .name file
    // beside it. The list view is given non-default values first, so its reset after the load can
    // be seen.
    auto source = std::make_unique<MacroLibrary>();
    FillLibrary(*source, 3);
    source->MacroFilePath = (scratch() / "set.mac").string();
    source->MacroNameFilePath = (scratch() / "set.name").string();
    ASSERT_TRUE(SaveMacroLibrary(*source));
    state().macroList = MacroListView{2, 2, 1};

    m_prompts.answerNextDialog(scratch() / "set.mac");
    dispatch(OpenMacroButton);
    EXPECT_EQ(m_prompts.dialogs()[0].kind, ScriptedPrompts::DialogKind::Open);
    // Opening a macro file asks only HideReadOnly, without the FileMustExist flag that the profile
    // loader's dialog carries.
    EXPECT_EQ(m_prompts.dialogs()[0].request.flags, FileDialogFlags(FileDialogFlag::HideReadOnly));
    EXPECT_EQ(library().MacroCount, 3u);
    EXPECT_EQ(library().MacroNames[2], "m3");
    EXPECT_EQ(library().MacroNameFilePath, (scratch() / "set.name").string());
    EXPECT_EQ(m_view.name, "m1");
    EXPECT_EQ(state().macroList, MacroListView{}) << "the new list starts at its top";
    EXPECT_TRUE(messages().empty());
}

TEST_F(DispatcherTest, AFileThatIsNoMacroFileChangesNothing)
{
    controller().setLanguage(Language::English);
    FillLibrary(library(), 2);
    library().MacroFilePath = (scratch() / "mine.mac").string();
    library().MacroNameFilePath = (scratch() / "mine.name").string();
    // The .mac extension and text long enough for a header do not pass the check, so the file is
    // refused for its content rather than its name.
    const std::filesystem::path text = scratch() / "notes.mac";
    std::ofstream(text) << "not a macro file at all, but long enough to hold a header......";

    m_prompts.answerNextDialog(text);
    dispatch(OpenMacroButton);
    EXPECT_EQ(library().MacroCount, 2u);
    EXPECT_EQ(library().MacroNames[1], "m2") << "names stay with their macros";
    EXPECT_EQ(library().MacroFilePath, (scratch() / "mine.mac").string())
        << "Save must not overwrite the file that failed to open";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "The file could not be opened as a macro file: '" +
                                      text.string() + "' is not a macro file");

    // Cancelling the dialog changes nothing either, silently.
    dispatch(OpenMacroButton);
    EXPECT_EQ(messages().size(), 1u);
}

// --- Profiles and uploads -----------------------------------------------------------------

TEST_F(DispatcherTest, ProfileSlotLoadsItsFileAndIsMarked)
{
    // A copy of the current settings with XDpi 4 and the 125 Hz flag set is saved to slot 2's
    // path. Settings2 then loads it, and the slot's own region value becomes 1. Rate500Hz is
    // cleared in the copy so that only one rate flag is set in it.
    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[XDpi] = 4;
    (*saved)[Rate125Hz] = 1;
    (*saved)[Rate500Hz] = 0;
    ASSERT_TRUE(SaveProfile(paths().profile(2), *saved, Language::Turkish));

    dispatch(Settings2);
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(settings()[Rate125Hz], 1);
    EXPECT_EQ(settings()[Settings2], 1);

    // A slot nothing was saved to says so and leaves the settings, the library and the
    // marked slot as they were.
    controller().setLanguage(Language::English);
    FillLibrary(library(), 2);
    // After macrosKept, loading the empty slot 5 asks no question, as the empty questions list
    // confirms.
    controller().macrosKept();
    settings()[XDpi] = 1;
    // The whole window state is copied before the click, so the region values and the macro slots
    // can be compared as whole arrays.
    const auto before = std::make_unique<MainWindowState>(state());
    dispatch(Settings5);
    EXPECT_EQ(lastMessage(), "Profile 5 holds nothing yet: nothing was changed. Save the "
                             "settings there with \"Save Profile\".");
    EXPECT_EQ(settings().RegionValues, before->settings.RegionValues);
    EXPECT_EQ(library().MacroSlots, before->library.MacroSlots);
    EXPECT_TRUE(m_prompts.questions().empty());
}

TEST_F(DispatcherTest, ProfileSavedInEnglishLoadsWholeInATurkishWindow)
{
    controller().setLanguage(Language::English);
    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[Button5] = FunctionCode(ButtonFunction::Keyboard);
    saved->KeyCombo[4] = {70, 46}; // LCtrl+A
    (*saved)[Button6] = FunctionCode(ButtonFunction::Macro);
    // AssignMacroImage's result is dropped. The image and length it leaves in the copy are what
    // the loaded record is compared with below.
    static_cast<void>(AssignMacroImage(*saved, 5, clickMacro(kRightButtonBit)));
    (*saved)[Colorful] = 1;
    (*saved)[SingleColor] = 0;
    (*saved)[Breathing] = 1;
    (*saved)[GLED] = 0;
    (*saved)[LightOff3] = 1;
    (*saved)[AlwaysOn3] = 0;
    ASSERT_TRUE(SaveProfile(paths().profile(3), *saved, Language::English));

    controller().setLanguage(Language::Turkish);
    // A default-constructed record means any value that matches after the load came from the file.
    settings() = SettingsRecord{};
    // As the mouse holds them: nothing unsent for the load to ask about.
    controller().settingsSent();
    dispatch(Settings3);
    // Each region with an English label is compared, except the profile-slot and page radio
    // groups. The load itself marks the slot it loaded, as the slot test above shows.
    for (int region = 0; region < kRegionCount; ++region) {
        if (RadioGroupOf(region) != RadioGroup::Profile &&
            RadioGroupOf(region) != RadioGroup::Page &&
            !LookupText(TextTable::RegionLabelTable, region, Language::English).empty()) {
            EXPECT_EQ(settings().RegionValues[region], saved->RegionValues[region]) << region;
        }
    }
    EXPECT_EQ(settings().KeyCombo, saved->KeyCombo);
    EXPECT_EQ(settings().MacroImage, saved->MacroImage);
    EXPECT_EQ(settings().MacroImageLength, saved->MacroImageLength);

    // Apply after the load must build the same settings report and button-map report as the saved
    // copy, so the loaded values reach the mouse unchanged.
    dispatch(ApplyButton);
    EXPECT_EQ(m_mouse.memory().settings, BuildSettingsReport(*saved));
    EXPECT_EQ(m_mouse.memory().buttonMap, BuildButtonMapReport(*saved).report);
}

TEST_F(DispatcherTest, AFileThatIsNoProfileIsRefusedByNameAndChangesNothing)
{
    controller().setLanguage(Language::English);
    // A file with an .ini name but no profile in it is refused. The message names it by its last
    // part, 'x.ini', not the full path.
    std::ofstream(scratch() / "x.ini") << "root:x:0:0:root:/root:/bin/bash\n";
    const auto before = settings().RegionValues;
    m_prompts.answerNextDialog(scratch() / "x.ini");
    dispatch(LoadProfileButton);
    EXPECT_EQ(lastMessage(), "'x.ini' is not a profile. The current settings are kept.");
    EXPECT_EQ(settings().RegionValues, before);
}

TEST_F(DispatcherTest, AProfileThatCannotBeReadSaysWhy)
{
    controller().setLanguage(Language::English);
    // A folder where a profile is expected cannot be read. Unlike the not-a-profile case, this
    // message carries the full path and the reason.
    const std::filesystem::path folder = scratch() / "folder.ini";
    std::filesystem::create_directory(folder);
    const auto before = settings().RegionValues;
    m_prompts.answerNextDialog(folder);
    dispatch(LoadProfileButton);
    EXPECT_TRUE(lastMessage().starts_with("The profile could not be read: ")) << lastMessage();
    EXPECT_NE(lastMessage().find(folder.string()), std::string::npos) << lastMessage();
    EXPECT_EQ(settings().RegionValues, before);
}

TEST_F(DispatcherTest, LoadConfigurationAsksForAnExistingIniFile)
{
    // With no answer queued, the first dialog is cancelled and nothing changes. Its request shows
    // that profiles must be existing .ini files.
    const auto before = settings().RegionValues;
    dispatch(LoadProfileButton);
    ASSERT_EQ(m_prompts.dialogs().size(), 1u);
    const FileDialogRequest& request = m_prompts.dialogs()[0].request;
    EXPECT_EQ(request.defaultExtension, "ini");
    EXPECT_EQ(request.initialName, "*.ini");
    EXPECT_EQ(request.filters[0].description, "INI File (*.ini)");
    EXPECT_EQ(request.flags, FileDialogFlag::HideReadOnly | FileDialogFlag::FileMustExist);
    EXPECT_EQ(settings().RegionValues, before) << "cancelled";

    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[XSpeed] = 8;
    ASSERT_TRUE(SaveProfile(scratch() / "mine.ini", *saved, Language::Turkish));
    m_prompts.answerNextDialog(scratch() / "mine.ini");
    dispatch(LoadProfileButton);
    EXPECT_EQ(settings()[XSpeed], 8);
}

// A hand-written profile: what it lacks is the factory profile's, what is out of range is
// corrected, and the window says how much in one line.
TEST_F(DispatcherTest, AProfileWithMissingEntriesTakesTheFactorysAndSaysHowMany)
{
    controller().setLanguage(Language::English);
    // The factory profile gives XDpi 4 and Button3 0x21. The hand file, with CRLF line ends, sets
    // Button2 and an RLED of 0x63, that is 99, which comes back as 16. XDpi and Button3, missing
    // from it, take the factory's values over the 0 and Mute set just before, and the message
    // counts one corrected value.
    writeFactoryProfile("[Setting]\nXDpi=0x4\nButton3=0x21\n");
    std::ofstream(scratch() / "hand.ini") << "[Setting]\r\nButton2=0x5\r\nRLED=0x63\r\n";
    settings()[XDpi] = 0;
    settings()[Button3] = FunctionCode(ButtonFunction::Mute);
    controller().settingsSent();
    m_prompts.answerNextDialog(scratch() / "hand.ini");
    dispatch(120);
    EXPECT_EQ(settings()[Button2], FunctionCode(ButtonFunction::Forward));
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(settings()[Button3], 0x21);
    EXPECT_EQ(settings()[RLED], 16);
    EXPECT_TRUE(lastMessage().starts_with("The profile was loaded with corrections: missing "
                                          "settings, given the factory values: "))
        << lastMessage();
    EXPECT_TRUE(lastMessage().ends_with("; values out of range, corrected: 1.")) << lastMessage();

    // What the program wrote loads without a word.
    const std::size_t said = m_prompts.messages().size();
    ASSERT_TRUE(SaveProfile(scratch() / "whole.ini", settings(), Language::English));
    m_prompts.answerNextDialog(scratch() / "whole.ini");
    dispatch(120);
    EXPECT_EQ(m_prompts.messages().size(), said);
}

// A profile whose macro file loads gives a new library, whose list starts at its top.
TEST_F(DispatcherTest, ProfileWithItsMacroFileStartsTheListAtTheTop)
{
    // Four macros are saved to p.mac and p.name, and the profile in slot 1 names p.mac. Nine
    // unsaved macros, a scrolled list and m8 in the entry are what the load replaces.
    auto macros = std::make_unique<MacroLibrary>();
    FillLibrary(*macros, 4);
    macros->MacroFilePath = (scratch() / "p.mac").string();
    macros->MacroNameFilePath = (scratch() / "p.name").string();
    ASSERT_TRUE(SaveMacroLibrary(*macros));
    auto saved = std::make_unique<SettingsRecord>(settings());
    saved->MacroFilePath = macros->MacroFilePath;
    ASSERT_TRUE(SaveProfile(paths().profile(1), *saved, Language::Turkish));

    FillLibrary(library(), 9);
    state().macroList = MacroListView{7, 7, 3};
    m_view.name = "m8";
    // The nine macros are in no file: the load asks before it replaces them.
    m_prompts.answerNextQuestion(true);
    dispatch(Settings1);
    // One question was asked and answered yes. The four macros then replace the nine, and the list
    // view returns to its default.
    EXPECT_EQ(m_prompts.questions().size(), 1u);
    EXPECT_EQ(library().MacroCount, 4u);
    EXPECT_EQ(state().macroList, MacroListView{});
    EXPECT_EQ(m_view.name, "m1") << "the name entry shows the new selection, as Rename takes it";
}

// A save of the profile's macro file and name file was cut short between the two: the window
// finishes it before it loads them, and says so.
TEST_F(DispatcherTest, AnInterruptedSaveOfAProfilesMacrosIsFinishedBeforeTheyLoad)
{
    controller().setLanguage(Language::English);
    auto macros = std::make_unique<MacroLibrary>();
    FillLibrary(*macros, 4);
    macros->MacroFilePath = (scratch() / "p.mac").string();
    macros->MacroNameFilePath = (scratch() / "p.name").string();
    ASSERT_TRUE(SaveMacroLibrary(*macros));
    auto saved = std::make_unique<SettingsRecord>(settings());
    saved->MacroFilePath = macros->MacroFilePath;
    ASSERT_TRUE(SaveProfile(paths().profile(1), *saved, Language::English));
    InterruptSave({scratch() / "p.mac", scratch() / "p.name"}, 1);

    dispatch(Settings1);
    // All four macros and their names arrive after the interrupted save is finished, and that
    // message is the only one shown.
    EXPECT_EQ(library().MacroCount, 4u);
    EXPECT_EQ(library().MacroNames[3], "m4");
    ASSERT_EQ(messages().size(), 1u);
    // The message gives both files by canonical path, so the expected text is built from
    // weakly_canonical of the scratch folder rather than from scratch() as it is.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(scratch());
    EXPECT_EQ(messages()[0].text, "A save that was interrupted has been finished; these files "
                                  "belong to one save again: '" +
                                      (folder / "p.mac").string() + "' and '" +
                                      (folder / "p.name").string() + "'");
}

// The settings of a profile whose macro file is there but unreadable load; the library, and
// the file it is saved to, stay, and the user is told why.
TEST_F(DispatcherTest, ProfileWhoseMacroFileCannotBeReadKeepsTheLibraryAndSaysSo)
{
    controller().setLanguage(Language::English);
    const std::filesystem::path broken = scratch() / "broken.mac";
    std::ofstream(broken) << "not a macro file at all";
    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[XDpi] = 4;
    saved->MacroFilePath = broken.string();
    ASSERT_TRUE(SaveProfile(paths().profile(4), *saved, Language::English));
    FillLibrary(library(), 3);
    library().MacroFilePath = (scratch() / "mine.mac").string();
    library().MacroNameFilePath = (scratch() / "mine.name").string();
    // The copy keeps the count and both paths, so after the failed macro load they can be checked
    // unchanged.
    const auto before = std::make_unique<MacroLibrary>(library());

    // Whether the file that is there will load is only known by loading it: asked all the same.
    m_prompts.answerNextQuestion(true);
    dispatch(Settings4);
    EXPECT_EQ(m_prompts.questions().size(), 1u);
    // After the yes, XDpi 4 arrives from the profile even though its macro file fails, and the
    // caption is the warning one.
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(library().MacroCount, before->MacroCount);
    EXPECT_EQ(library().MacroFilePath, before->MacroFilePath);
    EXPECT_EQ(library().MacroNameFilePath, before->MacroNameFilePath);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "The settings were loaded, but the macro file the profile names could not be "
              "read; the macro list stays as it was: '" +
                  broken.string() + "' is not a macro file");
    EXPECT_EQ(messages()[0].caption, "Warning");
}

TEST_F(DispatcherTest, ApplySendsTheSettingsAndSaysSoInTheCurrentLanguage)
{
    controller().setLanguage(Language::English);
    // Apply writes both reports, built from the current record, into the virtual mouse and does
    // not end the window.
    settings()[XDpi] = 3;
    settings()[Button4] = FunctionCode(ButtonFunction::VolumeUp);
    click(ApplyButton);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "The settings are now in the mouse");
    EXPECT_EQ(messages()[0].caption, "Done");
    EXPECT_EQ(m_mouse.memory().settings, BuildSettingsReport(settings()));
    EXPECT_EQ(m_mouse.memory().buttonMap, BuildButtonMapReport(settings()).report);
    EXPECT_TRUE(m_view.ends.empty());
    // The window looked busy while the mouse was written, and is back afterwards.
    EXPECT_EQ(m_view.busyChanges, (std::vector<bool>{true, false, true, false}))
        << "the start-up read, then the upload";
}

// download.bin is only a copy: the upload goes on, and the window says so once, not on
// every later Apply.
TEST_F(DispatcherTest, AnUnwritableDownloadCopyIsReportedOnce)
{
    controller().setLanguage(Language::English);
    // A folder at download.bin's path makes that copy fail. Two Apply clicks give three messages:
    // done, then the copy's warning after it, then done again with no second warning.
    std::filesystem::create_directories(paths().downloadFile());
    click(ApplyButton);
    click(ApplyButton);

    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0].text, "The settings are now in the mouse");
    EXPECT_EQ(messages()[1].caption, "Warning");
    EXPECT_TRUE(contains(messages()[1].text, "download.bin': Is a directory"))
        << messages()[1].text;
    EXPECT_EQ(messages()[2].text, "The settings are now in the mouse");
    EXPECT_EQ(m_mouse.memory().settings, BuildSettingsReport(settings()));
}

// The desktop refusing the pointer settings is said once; the mouse is written all the same.
TEST_F(DispatcherTest, RefusedPointerSettingsAreReportedOnce)
{
    controller().setLanguage(Language::English);
    // A folder where the pointer settings' file should be: no value can be stored.
    std::filesystem::create_directories(paths().pointerSettingsFile());
    settings()[XSpeed] = 7;
    click(ApplyButton);
    click(ApplyButton);

    // The order is the same as for download.bin: done first, the warning naming pointer.ini
    // second, and only done on the second Apply.
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0].text, "The settings are now in the mouse");
    EXPECT_EQ(messages()[1].caption, "Warning");
    EXPECT_TRUE(startsWith(messages()[1].text, "The desktop's pointer settings could not be "
                                               "changed: "))
        << messages()[1].text;
    EXPECT_TRUE(contains(messages()[1].text, "pointer.ini")) << messages()[1].text;
    EXPECT_EQ(messages()[2].text, "The settings are now in the mouse");
    EXPECT_EQ(m_mouse.memory().settings, BuildSettingsReport(settings()));
}

// Starting at 1 leaves button 0 as it was. Each other button gets the macro function, a byte every
// 10 bytes for kMaxMacroRecords records, and a length of kMaxMacroImageLength. Together these are
// more than Apply will send, as the next test checks.
void fillEveryButtonWithAFullMacro(SettingsRecord& settings)
{
    for (int button = 1; button < kButtonCount; ++button) {
        settings.RegionValues[static_cast<std::size_t>(button)] =
            FunctionCode(ButtonFunction::Macro);
        for (int record = 0; record < kMaxMacroRecords; ++record) {
            settings.MacroImage[static_cast<std::size_t>(button)]
                               [static_cast<std::size_t>(record * 10)] = 0x20;
        }
        settings.MacroImageLength[static_cast<std::size_t>(button)] = kMaxMacroImageLength;
    }
}

TEST_F(DispatcherTest, SettingsThatDoNotFitAreRefusedNamingTheButton)
{
    controller().setLanguage(Language::English);
    fillEveryButtonWithAFullMacro(settings());
    // The memory is copied and the transfer log cleared. An empty log after Apply then shows that
    // nothing at all was sent, not only that nothing new was stored.
    const VirtualMouseMemory before = m_mouse.memory();
    m_mouse.clearTransfers();

    click(ApplyButton);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(startsWith(messages()[0].text, "Button ")) << messages()[0].text;
    EXPECT_TRUE(m_mouse.transfers().empty());
    EXPECT_EQ(m_mouse.memory().buttonMap, before.buttonMap);

    // OK does not end the program with settings that were never sent.
    click(OkButton);
    EXPECT_TRUE(m_view.ends.empty());
    EXPECT_TRUE(m_mouse.transfers().empty());
}

TEST_F(DispatcherTest, FactoryConfigurationLoadsDefSetAndUploadsIt)
{
    controller().setLanguage(Language::English);
    // The factory profile holds only XDpi 4. The Factory button asks a question, answered yes
    // here, then loads that file and uploads it with the usual done message.
    writeFactoryProfile("[Setting]\nXDpi=0x4\n");
    settings()[XDpi] = 0;
    m_prompts.answerNextQuestion(true);
    click(FactoryButton);
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(m_mouse.memory().settings, BuildSettingsReport(settings()));
    EXPECT_EQ(lastMessage(), "The settings are now in the mouse");
}

TEST_F(DispatcherTest, ShippedFactoryConfigurationUploadsTheFactorySettingsInEveryLanguage)
{
    // The shipped DefSet.ini replaces the scratch factory profile. For each language, Button8 and
    // RLED are changed first, so the memory can only equal FactoryMemory if the upload came from
    // the file.
    std::filesystem::copy_file(BEXLAN_SOURCE_DIR "/data/DefSet.ini", paths().factoryProfile(),
                               std::filesystem::copy_options::overwrite_existing);
    for (const Language language :
         {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        controller().setLanguage(language);
        settings()[Button8] = FunctionCode(ButtonFunction::Mute);
        settings()[RLED] = 9;
        m_prompts.answerNextQuestion(true);
        dispatch(FactoryButton);
        EXPECT_EQ(m_mouse.memory().settings, FactoryMemory().settings);
        EXPECT_EQ(m_mouse.memory().buttonMap, FactoryMemory().buttonMap);
        EXPECT_EQ(settings()[AlwaysOn1], 1);
    }
}

// --- The end of the window ----------------------------------------------------------------

class DispatcherEnd : public ControllerTest, public testing::WithParamInterface<int> {};

// DispatcherEnd derives from ControllerTest, not DispatcherTest, so start() is called here.
// Clearing the transfers after it leaves only what the ending click sends.
TEST_P(DispatcherEnd, CloseCancelAndOkEndTheProgramOnlyOkUploads)
{
    const int region = GetParam();
    start();
    m_mouse.clearTransfers();
    click(region);
    // Only OkButton ends as Accepted and uploads. CloseBox and CancelButton end as Rejected with
    // no transfer.
    const WindowEnd expected = region == OkButton ? WindowEnd::Accepted : WindowEnd::Rejected;
    EXPECT_EQ(m_view.ends, std::vector<WindowEnd>{expected});
    const bool uploaded = !m_mouse.transfers().empty();
    EXPECT_EQ(uploaded, region == OkButton);
    EXPECT_TRUE(m_view.invalidated.empty()) << "an ended window draws nothing more";
}

// Runs the end test once for each of the three regions that end the window.
INSTANTIATE_TEST_SUITE_P(Regions, DispatcherEnd, testing::Values(CloseBox, CancelButton, OkButton));

TEST_F(DispatcherTest, MinimiseBoxMinimisesTheWindow)
{
    // Minimising is counted once on the view and does not end the window.
    click(MinimiseBox);
    EXPECT_EQ(m_view.minimised, 1);
    EXPECT_TRUE(m_view.ends.empty());
}

} // namespace
} // namespace bexlan
