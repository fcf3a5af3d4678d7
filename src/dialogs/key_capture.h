#pragma once

#include "core/key_table.h"
#include "dialogs/dialog_response.h"
#include "dialogs/held_combination.h"
#include "dispatch/window_regions.h"
#include "text/language_tables.h"

#include <optional>
#include <string>
#include <vector>

namespace bexlan {

// The key-combination window without Qt: keys pressed together form one combination in the
// order they went down; it stays shown after all are released and is replaced by the next
// press after that. OK hands it back, cancel nothing.
class KeyCapture : public KeyTaker {
public:
    // A mouse button's combination sends at most six keys, and a 0 must always end it.
    static constexpr int kMaxKeys = 6;

    // The relay's key messages: each draws the combination again. Releases of keys never
    // stored (held before the window opened) only count down.
    DialogResponse KeyDown(KeyIndex key) override;
    DialogResponse KeyUp() override;
    const HeldCombination& Held() const override { return m_held; }
    DialogResponse AbandonHeldKeys() override;

    // The button under the pointer at a hit test: it is drawn again.
    DialogResponse PointerAt(KeyWindowRegion region) const;
    // A left release that ends no drag: OK accepts, cancel rejects.
    DialogResponse Release(KeyWindowRegion region) const;

    const KeyCombination& HeldKeys() const { return m_held.Keys(); }
    int HeldKeyCount() const { return m_held.Count(); }
    // What OK hands back: the combination, or nothing while no key was pressed (the button
    // keeps its function).
    std::optional<KeyCombination> Chosen() const;

    // The combination as the window shows it, "LCtrl+C".
    std::string CombinationText() const;
    // The labels of OK and cancel, lit under the pointer.
    std::vector<RegionLabel> Labels(Language language, KeyWindowRegion hot) const;

private:
    HeldCombination m_held{kMaxKeys};
};

} // namespace bexlan
