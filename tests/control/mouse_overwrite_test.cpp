// What the window does before it replaces what the mouse holds: a mouse that could not be
// read, the factory settings, the words after a failed upload, and the notices said once.
#include "control/apply_outcome.h"
#include "control/held_prompts.h"
#include "control/mouse_status_line.h"
#include "core/button_functions.h"
#include "device/backup_store.h"
#include "formats/device_reports.h"
#include "support/controller_fixture.h"
#include "support/users_mouse.h"

#include <gtest/gtest.h>

#include <functional>

namespace bexlan {
namespace {

// True when part occurs anywhere in text. It is used where only a piece of a longer message
// matters.
bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

class MouseOverwriteTest : public ControllerTest {
protected:
    // The controller again, keeping the mouse's reports in a backup store of its own.
    void withBackups(StoredPointerSettings* pointer = nullptr)
    {
        // Replaces the fixture's controller, which has no backup store, with one given m_backups
        // and, when passed, another pointer store. Call it before starting, since the old
        // controller and its state are dropped.
        m_controller = std::make_unique<MainController>(MainServices{m_prompts, m_mouse,
                                                                     pointer ? *pointer : m_pointer,
                                                                     m_clock, m_paths, &m_backups},
                                                        m_view, m_windows);
    }
    bool anySet() const
    {
        // Scans the mouse's log of transfers. Any Set means something was written to the mouse.
        for (const VirtualMouse::Transfer& transfer : m_mouse.transfers()) {
            if (transfer.direction == VirtualMouse::Direction::Set) {
                return true;
            }
        }
        return false;
    }
    const std::vector<ScriptedPrompts::Message>& messages() { return m_prompts.messages(); }
    const std::vector<Question>& questions() { return m_prompts.questions(); }

    // Kept under the scratch folder of the base fixture, which is built before this member.
    BackupStore m_backups{m_dir.path() / "backups"};
};

// --- A mouse that is there but could not be read ------------------------------------------

TEST_F(MouseOverwriteTest, AnUnreadMouseIsSaidWithTheWindowAndInTheStatus)
{
    m_mouse.setMemory(UsersMouseMemory());
    // Every read of report 4 fails, so the mouse is found but never read.
    m_mouse.failGets(4, VirtualMouse::kForever);
    controller().initialise(Language::English);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "Could not read the settings from the mouse!\nThe mouse was found but could not be "
              "read. The window "
              "shows the factory settings, not the mouse's. Click \"Mouse not read\" in the "
              "title bar to try again.");
    EXPECT_EQ(messages()[0].caption, "Failed");
    EXPECT_EQ(messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(settings()[XDpi], DefaultSettings[XDpi]) << "the factory settings are shown";

    // The status says so in every language, as a warning one can click.
    EXPECT_EQ(MouseStatusLine(state()), AppTextId::MouseNotRead);
    EXPECT_TRUE(MouseStatusWarns(state()));
    EXPECT_TRUE(MouseStatusClickable(state()));
    // Each row holds a language and the start of its status text. Only the start is compared.
    const struct {
        Language language;
        std::string_view status;
    } said[] = {{Language::Turkish, "Fare okunmadı"},
                {Language::TraditionalChinese, "未讀取滑鼠"},
                {Language::English, "Mouse not read"}};
    for (const auto& row : said) {
        EXPECT_TRUE(AppText(MouseStatusLine(state()), row.language).starts_with(row.status))
            << row.status;
    }
}

// Apply over a mouse never read asks first; the safe answer (Enter, Escape) leaves the mouse
// and the desktop as they were, and OK keeps the window open. Agreed once, it is not asked
// again.
TEST_F(MouseOverwriteTest, ApplyOverAnUnreadMouseAsksOnceAndTheSafeAnswerKeepsIt)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    m_mouse.setMemory(users);
    m_mouse.failGets(4, VirtualMouse::kForever);
    controller().initialise(Language::English);
    // The start's transfers are cleared so only the Apply's are checked. XSpeed is changed so the
    // desktop would have something to take.
    m_mouse.clearTransfers();
    settings()[XSpeed] = 8;

    // No answer is scripted, so the question gets its safe answer.
    click(ApplyButton);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_TRUE(contains(questions()[0].text, "replaces everything in the mouse"))
        << questions()[0].text;
    EXPECT_EQ(questions()[0].back, "Keep the current settings");
    EXPECT_FALSE(anySet());
    EXPECT_EQ(m_mouse.memory().buttonMap, users.buttonMap);
    // The desktop pointer speed must still differ from what the window's settings would give, so
    // nothing was applied there.
    EXPECT_NE(m_pointer.speed(), PointerValuesFromRecord(settings()).speed)
        << "the desktop was left alone too";
    EXPECT_EQ(messages().size(), 1u) << "only the start's message";

    // OK asks the same question, and its safe answer keeps the window open.
    click(OkButton);
    EXPECT_EQ(questions().size(), 2u);
    EXPECT_TRUE(m_view.ends.empty()) << "the window stays open with the mouse unchanged";

    // Agreeing writes the window's button map and the mouse counts as read. A later Apply asks
    // nothing, so the question count stays at three.
    m_prompts.answerNextQuestion(true);
    click(ApplyButton);
    EXPECT_EQ(m_mouse.memory().buttonMap, BuildButtonMapReport(settings()).report);
    EXPECT_EQ(MouseStatusLine(state()), AppTextId::MouseConnected)
        << "the mouse holds what the window shows now";
    click(ApplyButton);
    EXPECT_EQ(questions().size(), 3u) << "nothing asks twice";
}

TEST_F(MouseOverwriteTest, ClickingTheStatusReadsTheMouseAgain)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    m_mouse.setMemory(users);
    // Only the first read of report 4 fails. The start leaves the mouse unread, and the click's
    // read succeeds, bringing XDpi 4 and VolumeUp on Button4 from the user's mouse.
    m_mouse.failGets(4, 1);
    start();
    ASSERT_TRUE(state().MouseNotRead);

    controller().mouseStatusClicked();
    EXPECT_TRUE(questions().empty()) << "nothing in the window would be lost";
    EXPECT_FALSE(state().MouseNotRead);
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(settings()[Button4], FunctionCode(ButtonFunction::VolumeUp));

    // Another failed read, then a change: reading again over it asks, and the safe answer
    // keeps the change.
    m_mouse.failGets(4, 1);
    m_mouse.unplug();
    controller().mouseRemoved();
    m_mouse.plugIn();
    controller().mouseArrived();
    ASSERT_TRUE(state().MouseNotRead);
    // This change in the window would be lost to a fresh read, so the click now asks first. Left
    // unanswered, the change stays.
    settings()[XDpi] = 2;
    controller().mouseStatusClicked();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(settings()[XDpi], 2);
    // Once agreed, the read replaces the change with the mouse's XDpi of 4.
    m_prompts.answerNextQuestion(true);
    controller().mouseStatusClicked();
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_FALSE(state().MouseNotRead);
}

TEST_F(MouseOverwriteTest, AMouseThatComesBackIsReadOnArrival)
{
    m_mouse.setMemory(UsersMouseMemory());
    // The single failing read is used up by the start, so the read on arrival succeeds.
    m_mouse.failGets(4, 1);
    start();
    ASSERT_TRUE(state().MouseNotRead);
    m_mouse.unplug();
    controller().mouseRemoved();
    m_mouse.plugIn();
    controller().mouseArrived();
    EXPECT_FALSE(state().MouseNotRead);
    EXPECT_EQ(settings()[XDpi], 4);
}

// --- The factory settings ---------------------------------------------------------------

TEST_F(MouseOverwriteTest, FactorySettingsAskFirstNamingWhatTheyReplace)
{
    const VirtualMouseMemory users = UsersMouseMemory();
    m_mouse.setMemory(users);
    start();
    controller().setLanguage(Language::English);
    // Transfers are cleared after the start, so any later one comes from the factory button.
    m_mouse.clearTransfers();
    const auto before = settings().RegionValues;

    // No answer is scripted, so the safe answer leaves the mouse, the window's regions and the
    // messages as they were.
    click(FactoryButton);
    ASSERT_EQ(questions().size(), 1u);
    const Question& asked = questions()[0];
    // Each word names something the question must list as replaced.
    for (std::string_view named :
         {"buttons", "macros", "lights", "DPI", "rate", "desktop's pointer settings", "copy"}) {
        EXPECT_TRUE(contains(asked.text, named)) << named << " in: " << asked.text;
    }
    EXPECT_EQ(asked.back, "Keep the current settings");
    EXPECT_TRUE(m_mouse.transfers().empty());
    EXPECT_EQ(settings().RegionValues, before);
    EXPECT_TRUE(messages().empty());
}

TEST_F(MouseOverwriteTest, FactorySettingsKeepACopyOfTheMouseAndNameIt)
{
    // The controller is given a backup store before it starts.
    withBackups();
    const VirtualMouseMemory users = UsersMouseMemory();
    m_mouse.setMemory(users);
    start();
    controller().setLanguage(Language::English);
    // Backups are counted after the start, so only the factory command's copy is measured.
    const std::size_t keptAtStart = m_backups.list().size();

    m_prompts.answerNextQuestion(true);
    click(FactoryButton);
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_EQ(m_mouse.memory().settings, FactoryMemory().settings);
    EXPECT_EQ(m_mouse.memory().buttonMap, FactoryMemory().buttonMap);

    // The test takes the list's first entry as the copy just kept. It must hold the user's report
    // 3 and report 4 as they were before the factory write.
    const std::vector<BackupEntry> kept = m_backups.list();
    ASSERT_EQ(kept.size(), keptAtStart + 1);
    const Result<DeviceBackup> copy = BackupStore::load(kept.front().path);
    ASSERT_TRUE(copy) << copy.message();
    EXPECT_EQ(copy->report3, users.settings);
    EXPECT_EQ(copy->report4, users.buttonMap);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "The settings are now in the mouse\nThe mouse's previous "
                                  "settings are kept as backup " +
                                      kept.front().name + " ('bexlanctl restore " +
                                      kept.front().name + "' puts them back).");
}

// A mouse that cannot be read leaves no copy: that is asked separately (it is another thing),
// and the unread mouse's own question is not asked on top.
TEST_F(MouseOverwriteTest, FactorySettingsWithoutACopyAskAgain)
{
    withBackups();
    const VirtualMouseMemory users = UsersMouseMemory();
    m_mouse.setMemory(users);
    // Report 4 can never be read, so no copy of the mouse can be kept.
    m_mouse.failGets(4, VirtualMouse::kForever);
    start();
    controller().setLanguage(Language::English);

    // The first yes answers the factory question. The copy question then gets the safe answer, and
    // nothing is written.
    m_prompts.answerNextQuestion(true);
    click(FactoryButton);
    ASSERT_EQ(questions().size(), 2u);
    EXPECT_TRUE(questions()[1].text.starts_with("No copy of the mouse's settings could be kept: "))
        << questions()[1].text;
    EXPECT_EQ(m_mouse.memory().buttonMap, users.buttonMap) << "the safe answer writes nothing";

    // Two yes answers get past both questions. The total of four shows no unread-mouse question
    // was added, and the write leaves the mouse counted as read.
    m_prompts.answerNextQuestion(true);
    m_prompts.answerNextQuestion(true);
    click(FactoryButton);
    EXPECT_EQ(questions().size(), 4u);
    EXPECT_EQ(m_mouse.memory().buttonMap, FactoryMemory().buttonMap);
    EXPECT_FALSE(state().MouseNotRead);
}

// --- What a failed upload left in the mouse -------------------------------------------------

TEST_F(MouseOverwriteTest, AFailedApplySaysWhatTheMouseHoldsNow)
{
    // The two endings shared by several rows: nothing written, or the settings report taken while
    // the buttons are kept.
    const std::string nothing =
        "Nothing was written to the mouse: it keeps all its previous settings.";
    const std::string half = "The mouse took the new DPI, rate and light settings, but keeps "
                             "its previous buttons and macros.";
    // Refusing report 3 means nothing reached the mouse. Every fault after report 3 went through
    // gives the half message. A missing button interface is a warning rather than an error.
    const struct {
        const char* name;
        std::function<void(VirtualMouse&)> fault;
        std::string text;
        MessageIcon icon;
    } cases[] = {
        {"report 3 refused", [](VirtualMouse& m) { m.refuseSets(3, VirtualMouse::kForever); },
         "Could not send the settings to the mouse!\n" + nothing, MessageIcon::Error},
        {"report 3 not read back", [](VirtualMouse& m) { m.failGets(3, 1); },
         "Could not read the settings from the mouse!\n" + half, MessageIcon::Error},
        {"report 4 refused", [](VirtualMouse& m) { m.refuseSets(4, VirtualMouse::kForever); },
         "Could not send the button functions to the mouse!\n" + half, MessageIcon::Error},
        {"unplugged after report 3", [](VirtualMouse& m) { m.disconnectAfter(1); },
         "The mouse was disconnected while the settings were sent.\n" + half, MessageIcon::Error},
        {"unplugged at report 4", [](VirtualMouse& m) { m.disconnectAfter(2); },
         "The mouse was disconnected while the settings were sent.\n" + half, MessageIcon::Error},
        {"no interface for report 4",
         [](VirtualMouse& m) { m.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent); },
         "The mouse took the new DPI, rate and light settings, but offers no interface for its "
         "buttons: it keeps its previous buttons and macros.",
         MessageIcon::Warning},
    };
    // Each row gets its own mouse, prompts and controller without backups, so no earlier row's
    // messages or faults carry over.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        VirtualMouse mouse;
        ScriptedPrompts prompts;
        MainController window(MainServices{prompts, mouse, m_pointer, m_clock, m_paths, nullptr},
                              m_view, m_windows);
        window.initialise(Language::English);
        // The fault is set after initialisation so the start's read works, and XDpi is changed so
        // the upload has something to send.
        row.fault(mouse);
        window.state().settings[XDpi] = 5;
        // The upload's result is dropped, and only the one message box it leaves is checked.
        static_cast<void>(window.upload());
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, row.text);
        EXPECT_EQ(prompts.messages()[0].caption, "Failed");
        EXPECT_EQ(prompts.messages()[0].icon, row.icon);
    }
}

// --- Notices said once per user ------------------------------------------------------------

TEST_F(MouseOverwriteTest, NoMouseAtTheStartSaysHowToTryTheVirtualMouseOncePerUser)
{
    // With no mouse at the start, one information box tells how to try the virtual mouse, and a
    // click on the status shows it again.
    m_mouse.unplug();
    controller().initialise(Language::English);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(contains(messages()[0].text, "'bexlan --virtual-mouse'")) << messages()[0].text;
    EXPECT_TRUE(contains(messages()[0].text, "\"Try without a mouse\"")) << messages()[0].text;
    EXPECT_EQ(messages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(MouseStatusClickable(state())) << "the status says it again on a click";
    controller().mouseStatusClicked();
    EXPECT_EQ(messages().size(), 2u);

    // The next start of the same user says nothing; the virtual mouse needs no such hint.
    MainController next(MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr},
                        m_view, m_windows);
    // A second controller on the same user folder says nothing, so the notice is remembered per
    // user.
    next.initialise();
    EXPECT_EQ(messages().size(), 2u);
    ScriptedPrompts fresh;
    ScratchDir otherUser;
    const AppPaths other = AppPaths::Resolve(
        m_dir.path() / "data", PathOverrides{m_dir.path() / "data", otherUser.path()},
        [](std::string_view) { return std::optional<std::string>(); });
    // Fresh prompts, another user folder and the last service flag set: this controller must still
    // show nothing.
    MainController virtualOne(
        MainServices{fresh, m_mouse, m_pointer, m_clock, other, nullptr, true}, m_view, m_windows);
    virtualOne.initialise();
    EXPECT_TRUE(fresh.messages().empty());
}

// The notice of pointer settings only our own store keeps comes after an Apply that changed
// one, never on top of a failure's box, and once per user.
TEST_F(MouseOverwriteTest, ThePointerNoticeComesOncePerUserAfterAPointerChange)
{
    // A pointer store kept in a file with a given desktop gap reason, handed to the controller.
    StoredPointerSettings standIn(m_paths.pointerSettingsFile(), DesktopGapReason::NoSessionBus);
    withBackups(&standIn);
    controller().initialise(Language::English);
    // An upload with no pointer change adds no notice, so the count stays at one.
    ASSERT_TRUE(controller().upload());
    ASSERT_EQ(messages().size(), 1u) << "no pointer setting was changed";

    // The speed change fails with report 3 refused, so only the failure box appears, not the
    // notice.
    settings()[XSpeed] = 7;
    m_mouse.refuseSets(3, VirtualMouse::kForever);
    static_cast<void>(controller().upload());
    ASSERT_EQ(messages().size(), 2u) << "the failure's box alone";
    // Lifts the refusal, so the same change now uploads and brings two boxes, the notice last.
    m_mouse.refuseSets(3, 0);

    ASSERT_TRUE(controller().upload());
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_TRUE(messages()[3].text.starts_with("The desktop did not take these pointer settings"))
        << messages()[3].text;

    // The next controller of the same user changes the speed again. One box follows, not a second
    // notice.
    MainController next(MainServices{m_prompts, m_mouse, standIn, m_clock, m_paths, nullptr},
                        m_view, m_windows);
    next.initialise(Language::English);
    next.state().settings[XSpeed] = 3;
    ASSERT_TRUE(next.upload());
    EXPECT_EQ(messages().size(), 5u) << "remembered for the user";
    // Drops the controller before standIn, which it was given, leaves scope.
    m_controller.reset();
}

// --- Boxes that wait for the window -------------------------------------------------------

TEST(HeldPromptsTest, MessagesWaitInOrderWhileQuestionsGoThrough)
{
    ScriptedPrompts shown;
    // Wraps the scripted prompts. While held, messages wait, but questions are asked at once.
    HeldPrompts held(shown);
    held.hold();
    held.message("one", "A", MessageIcon::Error);
    held.message("two", "B", MessageIcon::None);
    shown.answerNextQuestion(true);
    EXPECT_TRUE(held.ask(Question{"q", "c", "go", "stay"}));
    EXPECT_TRUE(shown.messages().empty());

    // Release shows the waiting messages in the order given, and later messages pass straight
    // through.
    held.release();
    ASSERT_EQ(shown.messages().size(), 2u);
    EXPECT_EQ(shown.messages()[0].text, "one");
    EXPECT_EQ(shown.messages()[1].text, "two");
    held.message("three", "C", MessageIcon::None);
    EXPECT_EQ(shown.messages().size(), 3u) << "after the release, at once";
}

} // namespace
} // namespace bexlan
