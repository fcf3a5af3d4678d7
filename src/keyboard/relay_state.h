#pragma once

#include "core/key_table.h"
#include "keyboard/key_translation.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bexlan {

// HookPassThrough: 1 passes every key on; 0 relays keys to the capture window and swallows
// them.
enum class RelayMode : int { Capture = 0, PassThrough = 1 };

// Whether the capture window still exists: the window system may end it at any time.
enum class WindowPresence : uint8_t { Gone, Present };
// Whether the capture window is on the screen; a minimised (unmapped) window is away.
enum class ScreenPlace : uint8_t { OnScreen, Away };

enum class KeyMotion : uint8_t { Down, Up };
// Auto-repeat arrives as a release and a press of a key still held.
enum class KeyRepeat : uint8_t { First, AutoRepeat };

// What the platform offers the relay.
struct RelayPlatform {
    // Key events carry X key codes (evdev + 8), which name the physical key.
    bool x11KeyCodes = false;
    // A client may take the keyboard of the whole desktop.
    bool desktopGrab = false;
};

// X11 ("xcb") and Wayland both give X key codes; only X lets a client take the keyboard from
// the whole desktop.
RelayPlatform RelayPlatformNamed(std::string_view platformName);

// One key event relayed: its key-table row, the message the capture window gets (none for
// the release half of an auto-repeat: a held key sends only presses), and whether the key
// also goes on to where it was going.
struct RelayStep {
    KeyIndex key = kNoKey;
    std::optional<KeyMotion> message;
    KeyDisposition disposition = KeyDisposition::Swallow;

    friend bool operator==(const RelayStep&, const RelayStep&) = default;
};

// The keyboard relay's state without Qt: whether a capture window holds it, whether that
// window is away from the screen, the keys relayed down and not up yet, and the attempts at
// the desktop grab.
class RelayState {
public:
    // A window that was just shown is not viewable yet, and X refuses a grab on it until it
    // is; another program may also hold a grab for a moment. Try again for about five seconds.
    static constexpr int kGrabRetryMs = 20;
    static constexpr int kMaxGrabAttempts = 250;

    explicit RelayState(RelayPlatform platform) : m_platform(platform) {}

    // A capture window opens, as it shows: on screen, or about to be.
    void Claim();
    // Its OK, cancel or close.
    void Release();

    RelayMode Mode() const { return m_mode; }
    bool Away() const { return m_away; }

    // Whether key events are taken from the application: claimed by a window that exists and
    // is on screen, and not a passed-on key on its way past the relay.
    bool TakesKeys(WindowPresence window) const;
    // Whether the capture window is to hold the desktop's keyboard now.
    bool WantsGrab(WindowPresence window) const;

    // One key event taken from the application.
    RelayStep Relay(PlatformKey key, KeyMotion motion, KeyRepeat repeat);
    // A passed-on key is sent on between these two, and not taken again.
    void BeginPassOn() { m_passingOn = true; }
    void EndPassOn() { m_passingOn = false; }

    // The claimed window left the screen or came back. True when that changed where it is;
    // nothing changes while no window holds the relay.
    bool Follow(ScreenPlace place);
    // Away, the keys held as the window went: their releases happen out of its sight, so the
    // window is told of each once, now. Nothing while on screen.
    std::vector<KeyIndex> TakeKeysLeftDown();

    // The grab was taken: later failures count from zero again.
    void GrabTaken() { m_grabAttempts = 0; }
    // The grab was refused: true when another try is due in kGrabRetryMs, false while one is
    // already due or the attempts are spent.
    bool RetryGrab();
    // The due try has come.
    void RetryDue() { m_retryPending = false; }

private:
    RelayPlatform m_platform;
    RelayMode m_mode = RelayMode::PassThrough;
    bool m_away = false;
    bool m_passingOn = false;
    // Keys relayed down and not up yet.
    std::vector<KeyIndex> m_heldKeys;
    bool m_retryPending = false;
    int m_grabAttempts = 0;
};

} // namespace bexlan
