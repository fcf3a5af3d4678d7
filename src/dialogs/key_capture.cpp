/*
 * Implements the key window's model around one HeldCombination. Key messages feed it and each asks
 * for the combination to be drawn again. Pointer moves repaint the button under the pointer, and a
 * release on OK or cancel ends the window. Chosen, CombinationText and Labels read the held keys
 * and the text tables for the window to show and hand back.
 */
#include "dialogs/key_capture.h"

#include "text/display_texts.h"

namespace bexlan {

namespace {

// KeyWindowRegion::None adds nothing, so a hit test over empty space repaints no region.
DialogResponse repaint(KeyWindowRegion region)
{
    DialogResponse response;
    if (region != KeyWindowRegion::None)
        response.repaint.add(RegionIndex(region));
    return response;
}

} // namespace

DialogResponse KeyCapture::KeyDown(KeyIndex key)
{
    m_held.Press(key);
    return repaint(KeyWindowRegion::Combination);
}

DialogResponse KeyCapture::AbandonHeldKeys()
{
    m_held.Abandon();
    return repaint(KeyWindowRegion::Combination);
}

DialogResponse KeyCapture::KeyUp()
{
    // The Open or Complete result is not needed here: the keys stay shown either way, and the
    // first press after all keys came up replaces them.
    m_held.Release();
    return repaint(KeyWindowRegion::Combination);
}

DialogResponse KeyCapture::PointerAt(KeyWindowRegion region) const
{
    return repaint(region);
}

DialogResponse KeyCapture::Release(KeyWindowRegion region) const
{
    DialogResponse response;
    // A release anywhere else leaves the action at Stay.
    if (region == KeyWindowRegion::Ok)
        response.action = WindowAction::Accept;
    else if (region == KeyWindowRegion::Cancel)
        response.action = WindowAction::Reject;
    return response;
}

std::optional<KeyCombination> KeyCapture::Chosen() const
{
    // Press fills places from the front, so an empty first place means the combination holds no
    // key.
    if (m_held.Keys()[0] == kNoKey)
        return std::nullopt;
    return m_held.Keys();
}

std::string KeyCapture::CombinationText() const
{
    return DisplayKeyCombination(m_held.Keys());
}

std::vector<RegionLabel> KeyCapture::Labels(Language language, KeyWindowRegion hot) const
{
    // OK and cancel are entries 0 and 1 of their table.
    std::vector<RegionLabel> labels;
    // The loop must keep OK before cancel for entry to match the table.
    int entry = 0;
    for (KeyWindowRegion button : {KeyWindowRegion::Ok, KeyWindowRegion::Cancel}) {
        labels.push_back(
            {RegionIndex(button),
             std::string(DisplayText(TextTable::KeyWindowTextTable, entry++, language)),
             button == hot ? SkinLook::Hot : SkinLook::Normal, LabelStyle::OnPressButton});
    }
    return labels;
}

} // namespace bexlan
