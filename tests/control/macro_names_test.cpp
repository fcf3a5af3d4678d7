// Macro names the user types are never lost: before recording, on Enter, when the selection
// moves, when saved without a file, and across a restart; a macro a button uses is deleted
// only after a question that names the buttons.
#include "control/main_controller.h"
#include "control/menu_commands.h"
#include "formats/app_config.h"
#include "formats/macro_file.h"
#include "support/controller_fixture.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

class MacroNamesTest : public ControllerTest {
protected:
    void selectRow(int row)
    {
        const Rect list = RegionRect(MacroList);
        clickAt(MacroList, Point{list.left + 10, list.top + row * kListRowHeight + 6});
    }
    void record(uint16_t ms)
    {
        MacroRecord recorded;
        recorded.Append(MacroEvent::Delay(ms));
        m_windows.editorAnswer = recorded;
        click(EditMacroButton);
    }
};

TEST_F(MacroNamesTest, ANameTypedBeforeRecordingOrLeftPendingIsKept)
{
    start();
    // Typed on the free slot, then recorded: the new macro's name.
    m_view.type("Jump");
    record(10);
    ASSERT_EQ(library().MacroCount, 1u);
    EXPECT_EQ(library().MacroNames[0], "Jump");
    EXPECT_EQ(m_view.name, std::string(kNewMacroName)) << "the entry names the new selection";

    record(20);
    EXPECT_EQ(library().DisplayName(1), "Macro 2");

    // Typed for the first macro, then another row chosen: the first keeps it.
    selectRow(0);
    EXPECT_EQ(m_view.name, "Jump");
    m_view.type("Leap");
    selectRow(1);
    EXPECT_EQ(library().MacroNames[0], "Leap");
    EXPECT_EQ(m_view.name, "Macro 2");
}

TEST_F(MacroNamesTest, SaveWithoutAFileAsksWhereAndTheNextStartOpensItAgain)
{
    start();
    controller().setLanguage(Language::English);
    m_view.type("Jump");
    record(10);
    m_view.setNameText(kNewMacroName);

    // Cancelled: nothing written, nothing kept.
    click(SaveMacroButton);
    ASSERT_EQ(m_prompts.dialogs().size(), 1u);
    EXPECT_EQ(m_prompts.dialogs()[0].kind, ScriptedPrompts::DialogKind::Save);
    EXPECT_TRUE(controller().unsavedChanges().macros);

    const std::filesystem::path file = scratch() / "mine.mac";
    m_prompts.answerNextDialog(file);
    click(SaveMacroButton);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(controller().unsavedChanges().macros);
    EXPECT_EQ(ReadRememberedMacroFile(paths().configFile()), file);

    // A restart shows the same names, with nothing to save.
    m_controller = std::make_unique<MainController>(
        MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr}, m_view, m_windows);
    start();
    EXPECT_EQ(library().MacroCount, 1u);
    EXPECT_EQ(library().MacroNames[0], "Jump");
    EXPECT_EQ(library().MacroFilePath, file.string());
    EXPECT_FALSE(controller().unsavedChanges().macros);

    // A file gone since is said once, and forgotten.
    std::filesystem::remove(file);
    const std::size_t said = m_prompts.messages().size();
    m_controller = std::make_unique<MainController>(
        MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr}, m_view, m_windows);
    start();
    ASSERT_EQ(m_prompts.messages().size(), said + 1);
    // The window opens in the desktop's language, Turkish here.
    EXPECT_TRUE(m_prompts.messages().back().text.starts_with(
        "Son açılan makro dosyası yeniden açılamadı: "))
        << m_prompts.messages().back().text;
    EXPECT_EQ(ReadRememberedMacroFile(paths().configFile()), std::nullopt);
}

TEST_F(MacroNamesTest, DeletingAMacroAButtonUsesAsksNamingTheButtons)
{
    start();
    controller().setLanguage(Language::English);
    FillLibrary(library(), 2, [](int slot) {
        MacroRecord click;
        click.Append(MacroEvent::MouseDown(static_cast<uint8_t>(1 << slot)));
        click.Append(MacroEvent::MouseUp(static_cast<uint8_t>(1 << slot)));
        return click;
    });
    m_windows.chooserAnswer = library().MacroSlots[0];
    controller().dispatcher().menuCommands().OnMenuCommand(5008, Button3);
    controller().dispatcher().menuCommands().OnMenuCommand(5008, Button7);
    selectRow(0);

    click(DeleteMacroButton); // answered with "Go back"
    ASSERT_EQ(m_prompts.questions().size(), 1u);
    const Question& asked = m_prompts.questions()[0];
    EXPECT_EQ(asked.text, "Buttons set to this macro: 3, 7. Delete it from the list anyway? The "
                          "buttons keep their copy.");
    EXPECT_EQ(asked.proceed, "Delete anyway");
    EXPECT_EQ(asked.back, "Go back");
    EXPECT_EQ(library().MacroCount, 2u);

    m_prompts.answerNextQuestion(true);
    click(DeleteMacroButton);
    EXPECT_EQ(library().MacroCount, 1u);
    EXPECT_EQ(m_view.name, "m2") << "the entry names the macro now selected";

    // A macro no button uses goes without a question.
    click(DeleteMacroButton);
    EXPECT_EQ(library().MacroCount, 0u);
    EXPECT_EQ(m_prompts.questions().size(), 2u);
}

} // namespace
} // namespace bexlan
