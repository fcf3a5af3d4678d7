#include "dialogs/held_combination.h"

#include <algorithm>

namespace bexlan {

HeldCombination::HeldCombination(int places)
    : m_places(std::clamp(places, 0, kKeyCombinationLength))
{
}

void HeldCombination::Press(KeyIndex key)
{
    // Row 0 is no key: storing it would leave the place empty yet count it as held.
    if (key == kNoKey)
        return;
    if (m_count == 0) {
        m_before = m_keys;
        m_keys.fill(kNoKey);
    }
    for (int place = 0; place < m_places; ++place) {
        KeyIndex& stored = m_keys[static_cast<size_t>(place)];
        if (stored == key)
            return; // a repeat of a held key
        if (stored == kNoKey) {
            stored = key;
            ++m_count;
            return;
        }
    }
}

Combination HeldCombination::Release()
{
    if (m_count == 0)
        return Combination::Open;
    return --m_count == 0 ? Combination::Complete : Combination::Open;
}

void HeldCombination::Abandon()
{
    if (m_count > 0)
        m_keys = m_before;
    m_count = 0;
}

void HeldCombination::Clear()
{
    m_keys.fill(kNoKey);
    m_count = 0;
}

} // namespace bexlan
