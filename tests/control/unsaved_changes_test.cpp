// What closing the main window would lose, and the close box asking before it is lost
#include "control/main_controller.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "support/controller_fixture.h"
#include "support/macro_libraries.h"

#include <gtest/gtest.h>

#include <functional>

namespace bexlan {
namespace {

// Each test builds on ControllerTest. The two helpers add a real macro file in the scratch folder,
// so opening macros reads a file that SaveMacroLibrary wrote.
class UnsavedChangesTest : public ControllerTest {
protected:
    // A macro file of two macros beside the profiles.
    std::filesystem::path writeMacroFile()
    {
        // The library is filled with two macros, and both of its paths point into the scratch
        // folder. Saving therefore writes set.mac and set.name there, and later profiles can name
        // set.mac.
        auto source = std::make_unique<MacroLibrary>();
        FillLibrary(*source, 2);
        source->MacroFilePath = (scratch() / "set.mac").string();
        source->MacroNameFilePath = (scratch() / "set.name").string();
        // ASSERT cannot be used in a function that returns a value, so a failed save is only
        // reported. The path is still returned, and the later open fails in the test that uses it.
        EXPECT_TRUE(SaveMacroLibrary(*source));
        return scratch() / "set.mac";
    }
    void openMacros()
    {
        // The dialog answer must be queued before the dispatch, because the controller asks for
        // the file while handling OpenMacroButton.
        m_prompts.answerNextDialog(writeMacroFile());
        dispatch(OpenMacroButton);
    }
};

// Each case is a sequence of steps and the UnsavedChanges it must leave behind. The two flags read
// as {settings unsent, macros unsaved}, as the named constants below show.
TEST_F(UnsavedChangesTest, WhatCountsAsUnsaved)
{
    using Steps = std::function<void()>;
    struct Case {
        const char* name;
        Steps steps;
        UnsavedChanges expected;
    };
    const UnsavedChanges none{false, false};
    const UnsavedChanges settingsOnly{true, false};
    const UnsavedChanges macrosOnly{false, true};
    // The cases show that settings count as unsent only while they differ from what the mouse last
    // took. Changing a value and changing it back, or switching page, leaves nothing unsent.
    // Writing a profile slot alone clears nothing; Apply or the factory upload does.
    const Case cases[] = {
        {"nothing done", [] {}, none},
        {"a setting changed", [this] { click(XDpiUp); }, settingsOnly},
        {"changed and changed back",
         [this] {
             click(XDpiUp);
             click(XDpiDown);
         },
         none},
        {"another page", [this] { click(AdvancedPage); }, none},
        {"applied",
         [this] {
             click(XDpiUp);
             click(ApplyButton);
         },
         none},
        {"apply failed without a mouse",
         [this] {
             click(XDpiUp);
             // With the mouse unplugged Apply fails, and a failed Apply must keep the change
             // counted as unsent.
             m_mouse.unplug();
             click(ApplyButton);
         },
         settingsOnly},
        {"a button's function",
         [this] {
             // The function menu will answer 5037, which FunctionFromCommand maps to VolumeUp, so
             // clicking Button4 reassigns that button's function.
             m_windows.menuAnswer = 5037;
             click(Button4);
         },
         settingsOnly},
        {"saved to a profile slot only",
         [this] {
             click(XDpiUp);
             // Command 5042 is delivered straight to the menu handler as the save-menu choice for
             // SaveProfileButton. Writing a slot sends nothing to the mouse, so the settings stay
             // unsent.
             controller().dispatcher().menuCommands().OnMenuCommand(5042, SaveProfileButton);
         },
         settingsOnly},
        {"applied, then saved to a slot",
         [this] {
             click(XDpiUp);
             click(ApplyButton);
             controller().dispatcher().menuCommands().OnMenuCommand(5042, SaveProfileButton);
         },
         none},
        {"a profile slot loaded",
         [this] {
             // Slot 3 is written from the current settings with XDpi set to 4. The loop deletes
             // this file before every case, so only this case finds it.
             auto saved = std::make_unique<SettingsRecord>(settings());
             (*saved)[XDpi] = 4;
             ASSERT_TRUE(SaveProfile(paths().profile(3), *saved, Language::Turkish));
             click(Settings3);
         },
         settingsOnly},
        {"factory configuration uploads",
         [this] {
             click(XDpiUp);
             // The factory upload asks first. The queued yes lets it run, and afterwards nothing
             // counts as unsent.
             m_prompts.answerNextQuestion(true);
             click(FactoryButton);
         },
         none},
        {"a macro file opened", [this] { openMacros(); }, none},
        {"a macro renamed",
         [this] {
             openMacros();
             // MacroNameButton takes the new name from the text in the fake view's name entry.
             m_view.name = "new name";
             click(MacroNameButton);
         },
         macrosOnly},
        {"renamed and saved",
         [this] {
             openMacros();
             m_view.name = "new name";
             click(MacroNameButton);
             click(SaveMacroButton);
         },
         none},
        {"a macro deleted",
         [this] {
             openMacros();
             click(DeleteMacroButton);
         },
         macrosOnly},
        {"a macro recorded",
         [this] {
             MacroRecord recorded;
             recorded.Append(MacroEvent::Delay(20));
             m_windows.editorAnswer = recorded;
             click(EditMacroButton);
         },
         macrosOnly},
        {"recorded, then a failed save as",
         [this] {
             MacroRecord recorded;
             recorded.Append(MacroEvent::Delay(20));
             m_windows.editorAnswer = recorded;
             click(EditMacroButton);
             // Save As into a folder that does not exist fails, and the recorded macro must still
             // count as unsaved.
             m_prompts.answerNextDialog(scratch() / "no-such-folder" / "a.mac");
             click(SaveMacroAsButton);
         },
         macrosOnly},
        {"both",
         [this] {
             openMacros();
             click(DeleteMacroButton);
             click(XDpiUp);
         },
         UnsavedChanges{true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh controller. The mouse is plugged back in because one case
        // unplugs it, and slot 3's profile is removed because another case writes it.
        m_mouse.plugIn();
        m_controller = std::make_unique<MainController>(
            MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr}, m_view,
            m_windows);
        // Scripted answers and counters left by the previous case are cleared after the controller
        // is built.
        m_windows = ScriptedCommandWindows{};
        std::filesystem::remove(paths().profile(3));
        start();
        c.steps();
        EXPECT_EQ(controller().unsavedChanges(), c.expected);
    }
}

TEST_F(UnsavedChangesTest, TheCloseBoxAsksOnlyWhenSomethingWouldBeLost)
{
    // With nothing changed, the close box ends the window as Rejected and asks no question.
    start();
    controller().setLanguage(Language::English);
    click(CloseBox);
    EXPECT_TRUE(m_prompts.questions().empty());
    EXPECT_EQ(m_view.ends, std::vector<WindowEnd>{WindowEnd::Rejected});

    // The window now has unsent settings and a deleted macro. The answer queued as false stands
    // for choosing Go back.
    m_view.ends.clear();
    click(XDpiUp);
    openMacros();
    click(DeleteMacroButton);
    m_prompts.answerNextQuestion(false);
    click(CloseBox);
    ASSERT_EQ(m_prompts.questions().size(), 1u);
    const Question& asked = m_prompts.questions()[0];
    EXPECT_EQ(asked.caption, "Unsaved changes");
    // The text names each kind of loss on its own line, settings first, then asks the closing
    // question.
    EXPECT_EQ(asked.text, "The settings have not been sent to the mouse (\"Apply\").\n"
                          "The macro list has not been saved to a file.\n\n"
                          "Close anyway? These changes will be lost.");
    EXPECT_EQ(asked.proceed, "Close without saving");
    EXPECT_EQ(asked.back, "Go back");
    EXPECT_TRUE(m_view.ends.empty()) << "the user went back";
    // Going back leaves the raised value in place, which is one step above the default after a
    // single XDpiUp.
    EXPECT_EQ(settings()[XDpi], DefaultSettings[XDpi] + 1) << "nothing was thrown away";

    // Answering yes to the same question ends the window, again as Rejected.
    m_prompts.answerNextQuestion(true);
    click(CloseBox);
    EXPECT_EQ(m_view.ends, std::vector<WindowEnd>{WindowEnd::Rejected});
}

TEST_F(UnsavedChangesTest, TheQuestionIsInTheWindowsLanguage)
{
    start();
    click(XDpiUp);
    // The language is switched before each close. With no answer queued, mayClose reports false,
    // and each call adds one question, so back() is the one asked in this language.
    for (Language language : {Language::Turkish, Language::TraditionalChinese}) {
        controller().setLanguage(language);
        EXPECT_FALSE(controller().mayClose());
        const Question& asked = m_prompts.questions().back();
        EXPECT_EQ(asked.caption, AppText(AppTextId::UnsavedCaption, language));
        EXPECT_EQ(asked.proceed, AppText(AppTextId::CloseWithoutSaving, language));
        EXPECT_TRUE(asked.text.starts_with(AppText(AppTextId::UnsavedSettings, language)));
    }
}

// A click that would replace unsent settings or macros kept in no file asks first, about
// what it would throw away only; "Go back" (also Enter and Escape) keeps everything. A
// profile replaces the macros only where it names a macro file that is there.
TEST_F(UnsavedChangesTest, ClicksThatWouldThrowWorkAwayAskFirst)
{
    using Steps = std::function<void()>;
    // question holds the exact text expected, or nullptr. opensMacros marks the cases whose
    // profile names set.mac, so the macro list must be replaced when the click goes ahead.
    struct Case {
        const char* name;
        Steps before;
        int region;
        const char* question; // nullptr: none is asked and the click acts at once
        bool opensMacros = false;
    };
    // Recording through the editor leaves the macro list unsaved without touching any setting.
    const auto recordMacro = [this] {
        MacroRecord recorded;
        recorded.Append(MacroEvent::Delay(20));
        m_windows.editorAnswer = recorded;
        click(EditMacroButton);
    };
    const auto chooseMine = [this] { m_prompts.answerNextDialog(scratch() / "mine.ini"); };
    const auto chooseWithMacros = [this] {
        m_prompts.answerNextDialog(scratch() / "with-macros.ini");
    };
    const auto chooseWithoutItsMacros = [this] {
        m_prompts.answerNextDialog(scratch() / "macros-gone.ini");
    };
    const char* const settingsLost = "The settings have not been sent to the mouse "
                                     "(\"Apply\").\n\nLoad the profile anyway? The settings "
                                     "in the window will be replaced.";
    const char* const macrosLost = "The macro list has not been saved to a file.\n\nClose "
                                   "anyway? These changes will be lost.";
    const char* const macrosReplaced = "The macro list has not been saved to a file.\n\nLoad "
                                       "the profile anyway? The settings and the macro list in "
                                       "the window will be replaced.";
    // Cancel asks only about macros, and a profile slot asks only about settings. A profile file
    // asks about macros only when it names a macro file that exists. The file naming the missing
    // gone.mac asks nothing, and it keeps the recorded macro.
    const Case cases[] = {
        {"cancel over unsent settings", [this] { click(XDpiUp); }, CancelButton, nullptr},
        {"cancel over a recorded macro", recordMacro, CancelButton, macrosLost},
        {"a slot over unsent settings", [this] { click(XDpiUp); }, Settings3, settingsLost},
        {"a slot over a recorded macro", recordMacro, Settings3, nullptr},
        {"a slot with nothing changed", [] {}, Settings3, nullptr},
        {"a file over unsent settings",
         [&] {
             click(XDpiUp);
             chooseMine();
         },
         LoadProfileButton, settingsLost},
        {"a file with nothing changed", chooseMine, LoadProfileButton, nullptr},
        {"a file naming macros over a recorded macro",
         [&] {
             recordMacro();
             chooseWithMacros();
         },
         LoadProfileButton, macrosReplaced, true},
        {"a file naming macros with nothing changed", chooseWithMacros, LoadProfileButton, nullptr,
         true},
        {"a file naming gone macros over a recorded macro",
         [&] {
             recordMacro();
             chooseWithoutItsMacros();
         },
         LoadProfileButton, nullptr},
    };
    for (const Case& c : cases) {
        // Every case runs twice, first going back and then going on. Where no question is asked,
        // both runs must act alike.
        for (bool proceed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (proceed ? ", going on" : ", going back"));
            // The prompts are reset too, so an answer queued but never asked for in a
            // question-free case cannot answer the next case's question.
            m_controller = std::make_unique<MainController>(
                MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr}, m_view,
                m_windows);
            m_windows = ScriptedCommandWindows{};
            m_prompts = ScriptedPrompts{};
            m_view.ends.clear();
            // All four profiles hold XSpeed 8, so XSpeed 8 proves that a load happened.
            // with-macros.ini names set.mac with its two macros; macros-gone.ini names gone.mac,
            // which is never written.
            auto saved = std::make_unique<SettingsRecord>();
            ResetToDefaults(*saved);
            (*saved)[XSpeed] = 8;
            ASSERT_TRUE(SaveProfile(paths().profile(3), *saved, Language::English));
            ASSERT_TRUE(SaveProfile(scratch() / "mine.ini", *saved, Language::English));
            saved->MacroFilePath = writeMacroFile().string();
            ASSERT_TRUE(SaveProfile(scratch() / "with-macros.ini", *saved, Language::English));
            saved->MacroFilePath = (scratch() / "gone.mac").string();
            ASSERT_TRUE(SaveProfile(scratch() / "macros-gone.ini", *saved, Language::English));
            start();
            controller().setLanguage(Language::English);
            c.before();
            // The state before the click is kept, so a Go back can be shown to have changed
            // neither settings nor macros.
            const auto before = std::make_unique<MainWindowState>(state());
            m_prompts.answerNextQuestion(proceed);
            click(c.region);

            const bool asked = c.question != nullptr;
            ASSERT_EQ(m_prompts.questions().size(), asked ? 1u : 0u);
            // The click acts when no question is asked, or when the answer is to go on.
            const bool acted = !asked || proceed;
            if (asked) {
                EXPECT_EQ(m_prompts.questions()[0].text, c.question);
                EXPECT_EQ(m_prompts.questions()[0].back, "Go back");
            }
            // For Cancel, acting means the window ends; for the loads, it means XSpeed 8 arrived.
            if (c.region == CancelButton) {
                EXPECT_EQ(m_view.ends.size(), acted ? 1u : 0u);
            } else if (acted) {
                EXPECT_EQ(settings()[XSpeed], 8);
            } else {
                EXPECT_EQ(settings().RegionValues, before->settings.RegionValues);
            }
            // Macros change only when the profile named an existing macro file and the load went
            // ahead. Otherwise the slots still match the snapshot, recorded macro included.
            if (acted && c.opensMacros) {
                EXPECT_EQ(library().MacroFilePath, (scratch() / "set.mac").string());
                EXPECT_EQ(library().MacroCount, 2u);
            } else {
                EXPECT_EQ(library().MacroSlots, before->library.MacroSlots);
            }
        }
    }
}

// OK and Cancel say what happens to the changes themselves.
TEST_F(UnsavedChangesTest, OkAndCancelEndWithoutAsking)
{
    // Neither Cancel over unsent settings nor OK asks anything. The view records both ends in
    // order: Rejected, then Accepted.
    start();
    click(XDpiUp);
    click(CancelButton);
    click(XDpiUp);
    click(OkButton);
    EXPECT_TRUE(m_prompts.questions().empty());
    EXPECT_EQ(m_view.ends, (std::vector<WindowEnd>{WindowEnd::Rejected, WindowEnd::Accepted}));
}

} // namespace
} // namespace bexlan
