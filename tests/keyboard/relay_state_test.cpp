// The relay's decisions without a window system: what it takes, what the capture window is
// told, what it is told when it leaves the screen, and when it asks for the desktop grab.
#include "keyboard/relay_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bexlan;

namespace {

// X key codes (evdev + 8) and their key-table rows.
constexpr uint32_t kCodeA = 38, kCodeB = 56, kCodeCapsLock = 66;
constexpr KeyIndex kA = 46, kB = 63, kCapsLock = 45;
constexpr int kQtKeyA = 0x41;

constexpr RelayPlatform kX11{true, true};
constexpr RelayPlatform kWayland{true, false};
constexpr RelayPlatform kNoKeyCodes{false, false};

PlatformKey Code(uint32_t code)
{
    return {code, 0, KeyPlace::MainBlock};
}

TEST(RelayState, PlatformsByName)
{
    struct Case {
        std::string name;
        bool keyCodes;
        bool grab;
    };
    const Case cases[] = {
        {"xcb", true, true},         {"wayland", true, false}, {"wayland-egl", true, false},
        {"offscreen", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        const RelayPlatform platform = RelayPlatformNamed(c.name);
        EXPECT_EQ(platform.x11KeyCodes, c.keyCodes) << c.name;
        EXPECT_EQ(platform.desktopGrab, c.grab) << c.name;
    }
}

TEST(RelayState, TakesKeysAndWantsTheGrabOnlyWhileAPresentWindowOnScreenHoldsIt)
{
    enum class Step { Nothing, Claim, Away, PassingOn, Release };
    struct Case {
        Step step;
        RelayPlatform platform;
        WindowPresence window;
        bool takes;
        bool grab;
    };
    const Case cases[] = {
        {Step::Nothing, kX11, WindowPresence::Present, false, false},
        {Step::Claim, kX11, WindowPresence::Present, true, true},
        {Step::Claim, kWayland, WindowPresence::Present, true, false},
        {Step::Claim, kX11, WindowPresence::Gone, false, false},
        {Step::Away, kX11, WindowPresence::Present, false, false},
        // A lock key sent on past the relay is not taken again; the grab stays.
        {Step::PassingOn, kX11, WindowPresence::Present, false, true},
        {Step::Release, kX11, WindowPresence::Present, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        RelayState state(c.platform);
        if (c.step != Step::Nothing)
            state.Claim();
        if (c.step == Step::Away)
            state.Follow(ScreenPlace::Away);
        if (c.step == Step::PassingOn)
            state.BeginPassOn();
        if (c.step == Step::Release)
            state.Release();
        EXPECT_EQ(state.TakesKeys(c.window), c.takes);
        EXPECT_EQ(state.WantsGrab(c.window), c.grab);
        EXPECT_EQ(state.Mode(), c.step == Step::Nothing || c.step == Step::Release
                                    ? RelayMode::PassThrough
                                    : RelayMode::Capture);
    }
}

TEST(RelayState, AutoRepeatSendsOnlyFurtherPressesAndLockKeysPassOn)
{
    struct Event {
        PlatformKey key;
        KeyMotion motion;
        KeyRepeat repeat;
        RelayStep step;
    };
    const Event events[] = {
        {Code(kCodeA), KeyMotion::Down, KeyRepeat::First, {kA, KeyMotion::Down}},
        {Code(kCodeA), KeyMotion::Up, KeyRepeat::AutoRepeat, {kA, std::nullopt}},
        {Code(kCodeA), KeyMotion::Down, KeyRepeat::AutoRepeat, {kA, KeyMotion::Down}},
        {Code(kCodeA), KeyMotion::Up, KeyRepeat::First, {kA, KeyMotion::Up}},
        {Code(kCodeCapsLock),
         KeyMotion::Down,
         KeyRepeat::First,
         {kCapsLock, KeyMotion::Down, KeyDisposition::PassOn}},
        {Code(kCodeCapsLock),
         KeyMotion::Up,
         KeyRepeat::First,
         {kCapsLock, KeyMotion::Up, KeyDisposition::PassOn}},
    };
    RelayState state(kX11);
    state.Claim();
    for (const Event& e : events) {
        const RelayStep step = state.Relay(e.key, e.motion, e.repeat);
        EXPECT_EQ(step, e.step) << int(e.key.x11KeyCode) << " " << int(e.motion);
    }
}

TEST(RelayState, KeyCodesCountOnlyWhereThePlatformGivesThem)
{
    // A code that would be B, with the Qt key of A: without X key codes the Qt key decides.
    const PlatformKey key{kCodeB, kQtKeyA, KeyPlace::MainBlock};
    RelayState x11(kX11);
    RelayState other(kNoKeyCodes);
    EXPECT_EQ(x11.Relay(key, KeyMotion::Down, KeyRepeat::First).key, kB);
    EXPECT_EQ(other.Relay(key, KeyMotion::Down, KeyRepeat::First).key, kA);
}

TEST(RelayState, KeysHeldAsTheWindowGoesAreReleasedOnceAndOnlyWhileClaimed)
{
    RelayState state(kX11);
    state.Claim();
    state.Relay(Code(kCodeA), KeyMotion::Down, KeyRepeat::First);
    state.Relay(Code(kCodeB), KeyMotion::Down, KeyRepeat::First);
    state.Relay(Code(kCodeA), KeyMotion::Down, KeyRepeat::AutoRepeat);
    EXPECT_EQ(state.TakeKeysLeftDown(), std::vector<KeyIndex>{}) << "still on screen";

    EXPECT_FALSE(state.Follow(ScreenPlace::OnScreen)) << "no change";
    EXPECT_TRUE(state.Follow(ScreenPlace::Away));
    EXPECT_TRUE(state.Away());
    EXPECT_EQ(state.TakeKeysLeftDown(), (std::vector<KeyIndex>{kA, kB}));
    EXPECT_EQ(state.TakeKeysLeftDown(), std::vector<KeyIndex>{}) << "once";
    EXPECT_TRUE(state.Follow(ScreenPlace::OnScreen));

    // A key that came up is no longer held.
    state.Relay(Code(kCodeA), KeyMotion::Down, KeyRepeat::First);
    state.Relay(Code(kCodeA), KeyMotion::Up, KeyRepeat::First);
    state.Follow(ScreenPlace::Away);
    EXPECT_EQ(state.TakeKeysLeftDown(), std::vector<KeyIndex>{});

    // Released, the window's comings and goings change nothing; a new claim starts on screen
    // with nothing held.
    state.Release();
    EXPECT_FALSE(state.Away());
    EXPECT_FALSE(state.Follow(ScreenPlace::Away));
    state.Claim();
    state.Relay(Code(kCodeB), KeyMotion::Down, KeyRepeat::First);
    state.Claim();
    state.Follow(ScreenPlace::Away);
    EXPECT_EQ(state.TakeKeysLeftDown(), std::vector<KeyIndex>{});
}

TEST(RelayState, GrabRetriesOneAtATimeForAboutFiveSeconds)
{
    RelayState state(kX11);
    state.Claim();
    EXPECT_TRUE(state.RetryGrab());
    EXPECT_FALSE(state.RetryGrab()) << "one is already due";
    state.RetryDue();
    int retries = 1;
    while (state.RetryGrab()) {
        state.RetryDue();
        ++retries;
    }
    EXPECT_EQ(retries, RelayState::kMaxGrabAttempts);
    EXPECT_EQ(RelayState::kMaxGrabAttempts * RelayState::kGrabRetryMs, 5000);

    // A grab taken, a new claim or a move on or off the screen counts from zero again.
    const auto spent = [] {
        RelayState spentState(kX11);
        spentState.Claim();
        while (spentState.RetryGrab())
            spentState.RetryDue();
        return spentState;
    };
    RelayState taken = spent();
    taken.GrabTaken();
    EXPECT_TRUE(taken.RetryGrab());
    RelayState claimed = spent();
    claimed.Claim();
    EXPECT_TRUE(claimed.RetryGrab());
    RelayState moved = spent();
    moved.Follow(ScreenPlace::Away);
    EXPECT_TRUE(moved.RetryGrab());
}

} // namespace
