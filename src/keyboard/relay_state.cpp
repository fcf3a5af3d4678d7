/*
 * Holds the keyboard relay's state without any window code. Claim and Release switch between
 * capturing keys and passing them through, and Follow tracks whether the claimed window is away.
 * Relay turns each taken key event into a step and records which keys are down, and
 * TakeKeysLeftDown hands those back once the window leaves. RetryGrab, RetryDue and GrabTaken pace
 * the repeated desktop grab attempts. Claim clears both the held keys and the attempt count, so
 * each new window starts fresh.
 */
#include "keyboard/relay_state.h"

#include <algorithm>
#include <utility>

namespace bexlan {

RelayPlatform RelayPlatformNamed(std::string_view platformName)
{
    const bool x11 = platformName == "xcb";
    return {x11 || platformName.starts_with("wayland"), x11};
}

void RelayState::Claim()
{
    m_mode = RelayMode::Capture;
    m_away = false;
    m_heldKeys.clear();
    m_grabAttempts = 0;
}

void RelayState::Release()
{
    m_mode = RelayMode::PassThrough;
    m_away = false;
    m_heldKeys.clear();
}

bool RelayState::TakesKeys(WindowPresence window) const
{
    return m_mode == RelayMode::Capture && window == WindowPresence::Present && !m_away &&
           !m_passingOn;
}

bool RelayState::WantsGrab(WindowPresence window) const
{
    return m_platform.desktopGrab && m_mode == RelayMode::Capture &&
           window == WindowPresence::Present && !m_away;
}

RelayStep RelayState::Relay(PlatformKey key, KeyMotion motion, KeyRepeat repeat)
{
    if (!m_platform.x11KeyCodes)
        key.x11KeyCode = 0;
    const RelayedKey relayed = TranslateKey(key);
    RelayStep step{relayed.index, std::nullopt, relayed.disposition};
    // The release half of an auto-repeat sends no message and leaves the held list alone, so the
    // key still counts as down.
    if (motion == KeyMotion::Up && repeat == KeyRepeat::AutoRepeat)
        return step;
    const auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), relayed.index);
    if (motion == KeyMotion::Up && held != m_heldKeys.end())
        m_heldKeys.erase(held);
    else if (motion == KeyMotion::Down && held == m_heldKeys.end())
        m_heldKeys.push_back(relayed.index);
    step.message = motion;
    return step;
}

bool RelayState::Follow(ScreenPlace place)
{
    const bool away = place == ScreenPlace::Away;
    if (m_mode != RelayMode::Capture || away == m_away)
        return false;
    m_away = away;
    m_grabAttempts = 0;
    return true;
}

std::vector<KeyIndex> RelayState::TakeKeysLeftDown()
{
    if (!m_away)
        return {};
    return std::exchange(m_heldKeys, {});
}

bool RelayState::RetryGrab()
{
    if (m_retryPending || ++m_grabAttempts > kMaxGrabAttempts)
        return false;
    m_retryPending = true;
    return true;
}

} // namespace bexlan
