#pragma once

#include "core/key_table.h"
#include "dialogs/dialog_response.h"

#include <cstdint>

namespace bexlan {

// Whether a release completed the combination: every key that went down has come up.
enum class Combination : uint8_t { Open, Complete };

// Keys pressed together, in the order they went down, as the capture windows record them. A
// repeat of a held key adds nothing and a key past the places is dropped; any release counts
// down, also one of a key never stored (held before the window opened). The keys stay until
// the first press after all came up.
class HeldCombination {
public:
    // `places` of the combination's kKeyCombinationLength.
    explicit HeldCombination(int places);

    void Press(KeyIndex key);
    Combination Release();
    void Clear();
    // Forgets the combination being pressed: the keys shown before it come back, and the
    // keys still held count as released.
    void Abandon();

    const KeyCombination& Keys() const { return m_keys; }
    int Count() const { return m_count; }

private:
    int m_places;
    KeyCombination m_keys{};
    int m_count = 0;
    KeyCombination m_before{};
};

// A window model that takes the keys the keyboard relay captures for its window.
class KeyTaker {
public:
    // A key went down (also each automatic repeat of a held key).
    virtual DialogResponse KeyDown(KeyIndex key) = 0;
    // Any key came up.
    virtual DialogResponse KeyUp() = 0;
    // The keys held now: the keyboard's way out of recording is one of them.
    virtual const HeldCombination& Held() const = 0;
    // The combination being pressed is not recorded (HeldCombination::Abandon).
    virtual DialogResponse AbandonHeldKeys() = 0;

protected:
    ~KeyTaker() = default;
};

} // namespace bexlan
