// The main controller's start: where the settings come from, what the window is told to
// show, and a mouse plugged in later.
#include "control/main_controller.h"
#include "core/button_functions.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"
#include "launch/start_language.h"
#include "support/controller_fixture.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

using Direction = VirtualMouse::Direction;

// The reports the mouse answered, in order.
std::vector<uint8_t> reportsRead(const VirtualMouse& mouse)
{
    std::vector<uint8_t> read;
    for (const VirtualMouse::Transfer& transfer : mouse.transfers()) {
        if (transfer.direction == Direction::Get && transfer.accepted) {
            read.push_back(transfer.reportId);
        }
    }
    return read;
}

class MainControllerTest : public ControllerTest {};

TEST_F(MainControllerTest, ReadsTheMouseAndStartsInTurkishOnTheBasicPage)
{
    start();
    EXPECT_EQ(reportsRead(m_mouse), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(m_view.watches, 1) << "its removal is watched for";
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::Connected);
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_EQ(state().LanguageIndex, Language::Turkish);
    EXPECT_EQ(m_view.languages, std::vector<Language>{Language::Turkish});
    EXPECT_EQ(state().CurrentPage, Page::Basic);
    EXPECT_FALSE(m_view.nameEntryShown());
    EXPECT_EQ(state().HotRegion, kNoRegion);
    EXPECT_EQ(state().LastClickedRegion, kNoRegion);

    // The factory memory of the virtual mouse, as the upload of the defaults left it.
    EXPECT_EQ(settings()[Rate500Hz], 1);
    EXPECT_EQ(settings()[XDpi], 1);
    EXPECT_EQ(settings()[AlwaysOn1], 1);
    for (int button = 0; button < kButtonCount; ++button) {
        EXPECT_EQ(settings().RegionValues[button], DefaultSettings[button]) << button;
    }
    // Pointer settings come from the desktop (Windows defaults here), not from the mouse.
    EXPECT_EQ(settings()[XSpeed], 4);
    EXPECT_EQ(settings()[XScroll], 2);
    EXPECT_EQ(settings()[XDblClk], 5);
}

TEST_F(MainControllerTest, MacrosReadFromTheMouseListWithTheFreeSlotSelected)
{
    SettingsRecord held;
    ResetToDefaults(held);
    MacroRecord macro;
    macro.Append(MacroEvent::MouseDown(kLeftButtonBit));
    macro.Append(MacroEvent::MouseUp(kLeftButtonBit));
    for (const int button : {Button3, Button7}) {
        held[static_cast<Region>(button)] = FunctionCode(ButtonFunction::Macro);
        static_cast<void>(AssignMacroImage(held, button, macro));
    }
    VirtualMouseMemory memory = FactoryMemory();
    memory.buttonMap = BuildButtonMapReport(held).report;
    m_mouse.setMemory(memory);

    start();
    EXPECT_EQ(library().MacroCount, 2u);
    EXPECT_EQ(state().macroList, (MacroListView{2, 0, 0}));
    EXPECT_EQ(m_view.name, "<yeni makro>");
}

TEST_F(MainControllerTest, WithoutAMouseOrFactoryProfileStartsWithTheDefaults)
{
    m_mouse.unplug();
    start();
    // A missing mouse is no error: only the hint at the virtual mouse, said once per user.
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(m_view.watches, 1) << "a mouse plugged in later is waited for";
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::NoMouse);
    auto expected = DefaultSettings;
    for (Region pointer : {XSpeed, XScroll, XDblClk, WheelLines, WheelScreen}) {
        expected[pointer] = settings()[pointer];
    }
    EXPECT_EQ(settings().RegionValues, expected);
}

TEST_F(MainControllerTest, UnreadableMouseIsReportedAndTheFactoryProfileLoaded)
{
    writeFactoryProfile("[Setting]\nXDpi=0x3\n125Hz=0x1\n500Hz=0x0\n");
    m_mouse.failGets(4, VirtualMouse::kForever);
    start();

    ASSERT_EQ(m_prompts.messages().size(), 1u);
    const ScriptedPrompts::Message& message = m_prompts.messages()[0];
    EXPECT_TRUE(message.text.starts_with("Fareden ayarlar okunamadı!\n")) << message.text;
    EXPECT_EQ(message.caption, "Başarısız");
    EXPECT_EQ(message.icon, MessageIcon::Error);
    EXPECT_EQ(settings()[XDpi], 3);
    EXPECT_EQ(settings()[Rate125Hz], 1);
    EXPECT_EQ(settings()[Rate500Hz], 0);
}

TEST_F(MainControllerTest, MousePluggedInLaterIsReadOnceWhileNothingChanged)
{
    VirtualMouseMemory memory = FactoryMemory();
    memory.settings[1] = 4; // XDpi
    m_mouse.setMemory(memory);
    m_mouse.unplug();
    start();
    ASSERT_EQ(settings()[XDpi], DefaultSettings[XDpi]);

    m_mouse.plugIn();
    controller().mouseArrived();
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(reportsRead(m_mouse), (std::vector<uint8_t>{3, 4}));
    EXPECT_GE(m_view.wholeRepaints, 1);

    // Read once: a later arrival leaves the settings to the user.
    memory.settings[1] = 2;
    m_mouse.setMemory(memory);
    m_mouse.clearTransfers();
    controller().mouseArrived();
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_TRUE(m_mouse.transfers().empty());
}

// Marks of the window's own (a profile pill lit by a save) are no change the mouse would get:
// the mouse plugged in later is still read, as closing would not ask either.
TEST_F(MainControllerTest, MousePluggedInAfterOnlyASavedProfileIsRead)
{
    VirtualMouseMemory memory = FactoryMemory();
    memory.settings[1] = 4; // XDpi
    m_mouse.setMemory(memory);
    m_mouse.unplug();
    start();
    SelectRadio(settings(), Settings3);
    ASSERT_FALSE(controller().unsavedChanges().settings);

    m_mouse.plugIn();
    controller().mouseArrived();
    EXPECT_EQ(settings()[XDpi], 4);
}

TEST_F(MainControllerTest, MousePluggedInAfterAChangeLeavesTheSettingsAlone)
{
    m_mouse.unplug();
    start();
    settings()[Rate1000Hz] = 1;
    settings()[Rate500Hz] = 0;
    const auto values = settings().RegionValues;

    m_mouse.plugIn();
    controller().mouseArrived();
    EXPECT_EQ(settings().RegionValues, values);
    EXPECT_TRUE(m_mouse.transfers().empty()) << "the mouse is not even read";

    // The session is the user's for good, even with the change taken back.
    settings()[Rate1000Hz] = 0;
    settings()[Rate500Hz] = 1;
    controller().mouseArrived();
    EXPECT_TRUE(m_mouse.transfers().empty());
}

TEST_F(MainControllerTest, StatusFollowsRemovalAndArrival)
{
    start();
    ASSERT_EQ(controller().mouseStatus(), MouseStatus::Connected);

    m_mouse.unplug();
    const int repaints = m_view.wholeRepaints;
    controller().mouseRemoved();
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::NoMouse);
    EXPECT_GT(m_view.wholeRepaints, repaints) << "the title bar is drawn again";

    // Nothing was changed since the read: the mouse plugged in again (or another) is read.
    VirtualMouseMemory memory = FactoryMemory();
    memory.settings[1] = 4; // XDpi
    m_mouse.setMemory(memory);
    m_mouse.plugIn();
    m_mouse.clearTransfers();
    controller().mouseArrived();
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::Connected);
    EXPECT_EQ(reportsRead(m_mouse), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(settings()[XDpi], 4);

    // A change made meanwhile is the user's: a removal and arrival read nothing.
    settings()[XDpi] = 2;
    m_mouse.unplug();
    controller().mouseRemoved();
    m_mouse.plugIn();
    m_mouse.clearTransfers();
    controller().mouseArrived();
    EXPECT_TRUE(m_mouse.transfers().empty());
    EXPECT_EQ(settings()[XDpi], 2);

    // A transfer that finds the mouse gone says so in the status too, without an event.
    m_mouse.disconnectAfter(0);
    static_cast<void>(controller().upload());
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::NoMouse);
}

TEST_F(MainControllerTest, TheVirtualMouseShowsAsVirtualWhilePluggedIn)
{
    m_controller = std::make_unique<MainController>(
        MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr, true}, m_view,
        m_windows);
    start();
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::Virtual);
    m_mouse.unplug();
    controller().mouseRemoved();
    EXPECT_EQ(controller().mouseStatus(), MouseStatus::NoMouse);
}

TEST_F(MainControllerTest, ApplyWithoutAMouseSaysSoInTheWindowsLanguage)
{
    m_mouse.unplug();
    start();
    controller().setLanguage(Language::English);
    // The start's hint at the virtual mouse comes before.
    const std::size_t before = m_prompts.messages().size();
    EXPECT_EQ(controller().upload().code(), Errc::NoMouse);
    ASSERT_EQ(m_prompts.messages().size(), before + 1);
    EXPECT_EQ(lastMessage(), "No mouse is connected: the settings were not sent. Plug the mouse "
                             "in and click \"Apply\" again.");
    EXPECT_EQ(m_prompts.messages().back().caption, "Warning");
    EXPECT_TRUE(m_mouse.transfers().empty());
}

// Pointer settings that only our own store keeps are named once per run, with why.
TEST_F(MainControllerTest, PointerSettingsTheDesktopDoesNotTakeAreNamedOnce)
{
    StoredPointerSettings standIn(m_paths.pointerSettingsFile(), DesktopGapReason::NoSessionBus);
    m_controller = std::make_unique<MainController>(
        MainServices{m_prompts, m_mouse, standIn, m_clock, m_paths, nullptr}, m_view, m_windows);
    start();
    settings()[XSpeed] = 7;
    ASSERT_TRUE(controller().upload());
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_EQ(m_prompts.messages()[0].text, "Ayarlar fareye yazıldı");
    EXPECT_EQ(m_prompts.messages()[1].text,
              "Masaüstü şu işaretçi ayarlarını almadı; yalnızca bu programın pointer.ini "
              "dosyasında saklanıyorlar: işaretçi hızı, tekerlek kaydırma satırları, çift tıklama "
              "süresi, gelişmiş işaretçi hassasiyeti (D-Bus oturumu çalışmıyor)");
    EXPECT_EQ(m_prompts.messages()[1].icon, MessageIcon::Warning);

    ASSERT_TRUE(controller().upload());
    EXPECT_EQ(m_prompts.messages().size(), 3u) << "only the upload's own message the second time";
    m_controller.reset();
}

// Naming what the desktop does not take is no report of a refusal: one that comes later is
// still said.
TEST_F(MainControllerTest, ARefusalAfterTheNamedGapsIsStillReported)
{
    StoredPointerSettings standIn(m_paths.pointerSettingsFile(), DesktopGapReason::NoSessionBus);
    m_controller = std::make_unique<MainController>(
        MainServices{m_prompts, m_mouse, standIn, m_clock, m_paths, nullptr}, m_view, m_windows);
    start();
    controller().setLanguage(Language::English);
    settings()[XSpeed] = 6;
    ASSERT_TRUE(controller().upload());
    ASSERT_EQ(m_prompts.messages().size(), 2u);

    // A folder where the store's file should be: no value can be kept any more.
    std::filesystem::remove(m_paths.pointerSettingsFile());
    std::filesystem::create_directories(m_paths.pointerSettingsFile());
    settings()[XSpeed] = 7;
    static_cast<void>(controller().upload());
    ASSERT_EQ(m_prompts.messages().size(), 4u);
    EXPECT_TRUE(m_prompts.messages()[3].text.starts_with(
        "The desktop's pointer settings could not be changed: "))
        << m_prompts.messages()[3].text;
    m_controller.reset();
}

// The language chosen in the window is the next start's, over the desktop's, unless the start
// names its own.
TEST_F(MainControllerTest, TheChosenLanguageIsTheNextStarts)
{
    start();
    // Nothing chosen yet: the desktop's language.
    EXPECT_EQ(StartLanguage(paths().configFile(), std::nullopt, Language::TraditionalChinese),
              Language::TraditionalChinese);
    controller().chooseLanguage(Language::English);
    EXPECT_TRUE(m_prompts.messages().empty());

    for (const auto& [given, expected] :
         {std::pair{std::optional<Language>(), Language::English},
          std::pair{std::optional<Language>(Language::TraditionalChinese),
                    Language::TraditionalChinese}}) {
        m_controller = std::make_unique<MainController>(MainServices{m_prompts, m_mouse, m_pointer,
                                                                     m_clock, m_paths, nullptr,
                                                                     false, Language::Turkish},
                                                        m_view, m_windows);
        m_view.languages.clear();
        controller().initialise(given);
        EXPECT_EQ(state().LanguageIndex, expected);
        EXPECT_EQ(m_view.languages, std::vector<Language>{expected});
    }
    // A start in another language for once keeps the chosen one.
    EXPECT_EQ(StartLanguage(paths().configFile(), std::nullopt, Language::TraditionalChinese),
              Language::English);
}

// Before a language is chosen in the window, the window opens in the desktop's.
TEST_F(MainControllerTest, AFirstStartSpeaksTheDesktopsLanguage)
{
    m_controller = std::make_unique<MainController>(MainServices{m_prompts, m_mouse, m_pointer,
                                                                 m_clock, m_paths, nullptr, false,
                                                                 Language::TraditionalChinese},
                                                    m_view, m_windows);
    start();
    EXPECT_EQ(state().LanguageIndex, Language::TraditionalChinese);
    EXPECT_EQ(m_view.languages, std::vector<Language>{Language::TraditionalChinese});
}

TEST_F(MainControllerTest, ALanguageThatCannotBeKeptIsSaidInIt)
{
    start();
    std::filesystem::create_directories(paths().configFile());
    controller().chooseLanguage(Language::English);
    EXPECT_EQ(state().LanguageIndex, Language::English);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_TRUE(m_prompts.messages()[0].text.starts_with(
        "The language choice could not be kept for the next start: "))
        << m_prompts.messages()[0].text;
    EXPECT_EQ(m_prompts.messages()[0].caption, "Warning");
}

} // namespace
} // namespace bexlan
