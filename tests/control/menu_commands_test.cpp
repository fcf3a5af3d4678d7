// What each popup menu command does to the slot or profile that opened its menu.
#include "control/click_dispatcher.h"
#include "control/menu_commands.h"
#include "core/button_functions.h"
#include "dispatch/macro_buttons.h"
#include "dispatch/macro_list_rules.h"
#include "formats/macro_conversion.h"
#include "formats/profile.h"
#include "support/controller_fixture.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

class MenuCommandTest : public ControllerTest {
protected:
    void SetUp() override { start(); }
    MenuCommands& commands() { return controller().dispatcher().menuCommands(); }
};

// Command 5037 on Button4 leaves code 37 in that slot, and the key combination and macro image
// stored for the same slot must survive the change.
TEST_F(MenuCommandTest, FunctionGoesToItsTargetAndTouchesNothingElse)
{
    // Index 3 of KeyCombo and MacroImage is Button4's slot, since these arrays count buttons from
    // zero, so the seeds sit under the slot the command changes.
    settings().KeyCombo[3] = {4, 5};
    settings().MacroImage[3][0] = 0x20;
    // A copy of the whole record taken before the command, compared with the untouched parts
    // afterwards.
    const auto before = std::make_unique<SettingsRecord>(settings());
    commands().OnMenuCommand(5037, Button4);
    EXPECT_EQ(settings()[Button4], 37);
    EXPECT_EQ(settings().KeyCombo, before->KeyCombo);
    EXPECT_EQ(settings().MacroImage, before->MacroImage);
}

TEST_F(MenuCommandTest, CommandsWithoutAMeaningForTheirTargetAreIgnored)
{
    // Each pair is a command id and the region that opened the menu. Every pair must leave the
    // region values as they were, open no dialog and write no first profile.
    const std::pair<int, int> cases[] = {
        {5037, Button1},           {5037, -1},
        {5037, LightingCaption},   {5037, kNoRegion},
        {5009, Button4},           {5000, Button4},
        {5046, Button4},           {5041, Button4},
        {5012, SaveProfileButton}, {5046, SaveProfileButton},
        {4999, SaveProfileButton},
    };
    const auto before = std::make_unique<SettingsRecord>(settings());
    for (const auto& [id, target] : cases) {
        commands().OnMenuCommand(id, target);
        // The id and target are streamed so that a failing pair names itself.
        EXPECT_EQ(settings().RegionValues, before->RegionValues) << id << " on " << target;
    }
    EXPECT_TRUE(m_prompts.dialogs().empty());
    EXPECT_FALSE(std::filesystem::exists(paths().profile(1)));
}

TEST_F(MenuCommandTest, SettingSaveAsCancelledMarksNothing)
{
    // Settings2 is lit beforehand so the test can see that a cancelled save does not move the
    // light.
    settings()[Settings2] = 1;
    // No dialog answer is scripted, so the save dialog comes back cancelled.
    commands().OnMenuCommand(5040, SaveProfileButton);

    ASSERT_EQ(m_prompts.dialogs().size(), 1u);
    const ScriptedPrompts::Dialog& dialog = m_prompts.dialogs()[0];
    // The one dialog must be a save dialog for .ini files, with its first filter for INI files and
    // the read-only box hidden.
    EXPECT_EQ(dialog.kind, ScriptedPrompts::DialogKind::Save);
    EXPECT_EQ(dialog.request.defaultExtension, "ini");
    EXPECT_EQ(dialog.request.initialName, "*.ini");
    EXPECT_EQ(dialog.request.filters[0].description, "INI File (*.ini)");
    EXPECT_EQ(dialog.request.flags, FileDialogFlags(FileDialogFlag::HideReadOnly));
    EXPECT_EQ(settings()[Settings2], 1) << "nothing was saved";
    EXPECT_EQ(settings()[QuickSetupCaption], 0);
    EXPECT_TRUE(m_prompts.messages().empty());
}

// A save lights its pill (Settings1-5, or the "Quick Setup" caption for a chosen file) only
// when the file was written; a failed one leaves the pills as they were.
TEST_F(MenuCommandTest, ASaveLightsItsPillOnlyWhenTheFileIsWritten)
{
    struct Case {
        int command;
        int pill;
        bool writable;
    };
    // 5043 and 5045 save into the Settings3 and Settings5 pills, and 5040 saves to a file chosen
    // in a dialog. The writable field says whether the user folder exists for the write.
    const Case cases[] = {
        {5043, Settings3, true},         {5043, Settings3, false},         {5045, Settings5, false},
        {5040, QuickSetupCaption, true}, {5040, QuickSetupCaption, false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path user = paths().profile(1).parent_path();
        // The user folder is removed for every case and recreated only when it should be writable,
        // so a failing case fails because the folder is missing.
        std::filesystem::remove_all(user);
        if (c.writable) {
            std::filesystem::create_directories(user);
        }
        // Settings1 starts lit and every other pill dark, so a written save moves the light from
        // Settings1 to the case's pill.
        settings()[QuickSetupCaption] = 0;
        for (Region slot : {Settings1, Settings2, Settings3, Settings4, Settings5}) {
            settings()[slot] = slot == Settings1 ? 1 : 0;
        }
        if (c.command == 5040) {
            // Only save-as opens a dialog. Its answer lies in the same user folder, so it fails
            // the same way when that folder is gone.
            m_prompts.answerNextDialog(user / "chosen.ini");
        }
        // Messages pile up across cases, so each case counts from here, and a failed write adds
        // exactly one.
        const size_t messagesBefore = m_prompts.messages().size();

        commands().OnMenuCommand(c.command, SaveProfileButton);
        const std::string label = std::to_string(c.command) + (c.writable ? " written" : " failed");
        EXPECT_EQ(settings().RegionValues[static_cast<size_t>(c.pill)], c.writable ? 1 : 0)
            << label;
        // A failed save leaves Settings1 lit, and a written one turns it off.
        EXPECT_EQ(settings()[Settings1], c.writable ? 0 : 1) << label;
        EXPECT_EQ(m_prompts.messages().size(), messagesBefore + (c.writable ? 0 : 1)) << label;
    }
}

TEST_F(MenuCommandTest, SettingSaveAsWritesTheChosenFile)
{
    const std::filesystem::path file = scratch() / "mine.ini";
    m_prompts.answerNextDialog(file);
    settings()[XDpi] = 2;
    commands().OnMenuCommand(5040, SaveProfileButton);
    // The saved file is loaded back over the built-in factory record, and XDpi must come back as
    // 2.
    auto reread = std::make_unique<SettingsRecord>();
    auto library = std::make_unique<MacroLibrary>();
    EXPECT_TRUE(
        LoadProfile(file, state().LanguageIndex, 0, BuiltInFactoryRecord(), *reread, *library));
    EXPECT_EQ((*reread)[XDpi], 2);
}

TEST_F(MenuCommandTest, FailedProfileSaveSaysSo)
{
    // The folder does not exist, so writing the chosen file fails. The message must start with its
    // heading line and name the path.
    m_prompts.answerNextDialog(std::filesystem::path("/nonexistent-folder/x.ini"));
    controller().setLanguage(Language::English);
    commands().OnMenuCommand(5040, SaveProfileButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_TRUE(m_prompts.messages()[0].text.starts_with("The file could not be saved\n"));
    EXPECT_NE(m_prompts.messages()[0].text.find("/nonexistent-folder/x.ini"), std::string::npos);
}

TEST_F(MenuCommandTest, KeyboardTakesTheCapturedCombination)
{
    // Button3 starts on Copy, so the two failed attempts can be seen to leave it there.
    settings()[Button3] = FunctionCode(ButtonFunction::Copy);
    // With no key answer scripted, the key window opens once and is cancelled.
    commands().OnMenuCommand(5007, Button3);
    EXPECT_EQ(m_windows.keyWindows, 1);
    EXPECT_EQ(settings()[Button3], FunctionCode(ButtonFunction::Copy)) << "cancelled";

    // An empty combination counts as nothing captured and is not assigned.
    m_windows.keysAnswer = KeyCombination{};
    commands().OnMenuCommand(5007, Button3);
    EXPECT_EQ(settings()[Button3], FunctionCode(ButtonFunction::Copy)) << "nothing captured";

    const KeyCombination keys{3, 17};
    m_windows.keysAnswer = keys;
    commands().OnMenuCommand(5007, Button3);
    // A captured combination sets code 7 in the slot and stores the keys at index 2, Button3's
    // zero-based slot.
    EXPECT_EQ(settings()[Button3], 7);
    EXPECT_EQ(settings().KeyCombo[2], keys);
}

// Builds a macro of count left clicks, each a press then a release, so it holds twice count
// records.
MacroRecord clicks(int count)
{
    MacroRecord record;
    for (int i = 0; i < count; ++i) {
        record.Append(MacroEvent::MouseDown(kLeftButtonBit));
        record.Append(MacroEvent::MouseUp(kLeftButtonBit));
    }
    return record;
}

TEST_F(MenuCommandTest, MacroTakesTheChosenMacroAsRecords)
{
    // The library holds four macros. The chooser must be offered all four, and with no answer
    // scripted it is cancelled.
    FillLibrary(library(), 4);
    const int32_t before = settings()[Button5];
    commands().OnMenuCommand(5008, Button5);
    EXPECT_EQ(m_windows.chooserMacroCount, 4u);
    EXPECT_EQ(settings()[Button5], before) << "cancelled";

    m_windows.chooserAnswer = clicks(2);
    commands().OnMenuCommand(5008, Button5);
    EXPECT_EQ(settings()[Button5], 8);
    // Two clicks are four records and take 40 bytes, ten per record. Index 4 is Button5's slot.
    EXPECT_EQ(settings().MacroImageLength[4], 40);
    EXPECT_EQ(settings().MacroImage[4], ConvertMacroToImage(clicks(2)).image);
    EXPECT_TRUE(m_prompts.messages().empty());
}

// A button never gets an empty macro; one that holds none (from a profile) shows as such and
// every Apply says which buttons do nothing.
TEST_F(MenuCommandTest, AnEmptyMacroIsNeverAssignedAndApplyWarnsOfOne)
{
    controller().setLanguage(Language::English);
    const int32_t before = settings()[Button5];
    m_windows.chooserAnswer = MacroRecord{};
    // An empty record from the chooser leaves the slot as it was.
    commands().OnMenuCommand(5008, Button5);
    EXPECT_EQ(settings()[Button5], before);

    // A first Apply whose messages are counted, so the warning is looked for only among those of
    // the second one.
    dispatch(ApplyButton);
    const std::size_t said = m_prompts.messages().size();
    // Two buttons are set to macro with cleared images, as a profile may hold them. Indices 2 and
    // 5 are Button3 and Button6.
    settings()[Button3] = settings()[Button6] = FunctionCode(ButtonFunction::Macro);
    settings().MacroImage[2] = {};
    settings().MacroImage[5] = {};
    EXPECT_EQ(ButtonFunctionText(settings(), library(), Button3, Language::English),
              "Macro (empty)");
    dispatch(ApplyButton);
    ASSERT_GT(m_prompts.messages().size(), said);
    // The warning lists the button numbers in order, 3 then 6.
    EXPECT_EQ(m_prompts.messages()[said].text,
              "Buttons set to \"Macro\" without a macro do nothing when pressed: 3, 6. Choose a "
              "macro for them.");

    // Once a one-click macro is given to both buttons, no button is left in macro mode without a
    // macro.
    m_windows.chooserAnswer = clicks(1);
    commands().OnMenuCommand(5008, Button3);
    commands().OnMenuCommand(5008, Button6);
    EXPECT_NE(ButtonFunctionText(settings(), library(), Button3, Language::English),
              "Macro (empty)");
    EXPECT_TRUE(EmptyMacroButtons(settings()).empty());
}

TEST_F(MenuCommandTest, MacroTooLongForTheButtonIsCutAndTheUserTold)
{
    controller().setLanguage(Language::English);
    m_windows.chooserAnswer = clicks(15); // 30 records, room for 25
    // Button2's slot is index 1. The too-long macro is cut to fit rather than refused, and code 8
    // is still set.
    commands().OnMenuCommand(5008, Button2);
    EXPECT_EQ(settings()[Button2], 8);
    // Record 25 would press the button of the 13th click and never let it go.
    EXPECT_EQ(settings().MacroImageLength[1], 240);
    // Only 24 records, 240 bytes, are kept, yet the warning names events 25 to 30 as the part
    // dropped.
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_TRUE(m_prompts.messages()[0].text.starts_with("Events 25-30 of this"))
        << m_prompts.messages()[0].text;
    EXPECT_EQ(m_prompts.messages()[0].icon, MessageIcon::Warning);
}

TEST_F(MenuCommandTest, SpaceOverAnotherSlotStillAssignsTheSlotThatOpenedTheMenu)
{
    // The function menu is scripted to answer 5037 while the pointer hovers over Button6. The menu
    // was opened for Button4, so Button4 must be the slot assigned.
    m_windows.menuAnswer = 5037;
    state().HotRegion = Button6;
    const int32_t hovered = settings()[Button6];
    dispatch(Button4);
    EXPECT_EQ(m_windows.functionMenus, 1);
    EXPECT_EQ(settings()[Button4], 37);
    EXPECT_EQ(settings()[Button6], hovered);
}

} // namespace
} // namespace bexlan
