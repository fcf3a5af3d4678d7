/*
 * Holds the fixed hit rectangles of the macro editor, the macro chooser and the key-combination
 * window, and looks up points and regions in them. InRegionOrder builds each table, so a row whose
 * region does not match its position fails the build. The editor and chooser tables already hold
 * left, top, right, bottom. The key window's table holds x, y, width, height, and ToRect converts
 * it on every lookup. Point searches take the first containing row in table order.
 */
#include "dispatch/window_regions.h"

#include <cstddef>

namespace bexlan {

// Rows are edges, not sizes: EventList covers x 255 to 639 and y 112 to 363, since right and
// bottom are exclusive.
const std::array<Rect, kEditorRegionCount> EditorRegionTable = InRegionOrder<EditorRegion, Rect>({
    {EditorRegion::EventList, {255, 112, 640, 364}}, // 20 rows of events, then the keys held down
    {EditorRegion::DelayField, {90, 286, 130, 299}},
    {EditorRegion::DelayAfterPressCheck, {18, 230, 200, 247}},
    {EditorRegion::DelayAfterReleaseCheck, {18, 250, 200, 267}},
    {EditorRegion::InsertDelayButton, {18, 280, 84, 303}},
    {EditorRegion::DeleteButton, {18, 310, 84, 333}},
    {EditorRegion::ClearButton, {94, 310, 160, 333}},
    {EditorRegion::LeftButton, {18, 160, 84, 183}},
    {EditorRegion::RightButton, {170, 160, 236, 183}},
    {EditorRegion::MiddleButton, {94, 160, 160, 183}},
    {EditorRegion::ButtonFive, {18, 130, 84, 153}},
    {EditorRegion::ButtonFour, {18, 190, 84, 213}},
    {EditorRegion::WheelUp, {94, 130, 160, 153}},
    {EditorRegion::WheelDown, {94, 190, 160, 213}},
    {EditorRegion::DelayUpArrow, {145, 280, 165, 290}},
    {EditorRegion::DelayDownArrow, {145, 292, 165, 302}},
    {EditorRegion::MinimiseBox, {577, 16, 611, 38}},
    {EditorRegion::CloseBox, {617, 16, 651, 38}},
    {EditorRegion::Ok, {481, 427, 558, 457}},
    {EditorRegion::Cancel, {568, 427, 644, 457}},
});

const std::array<Rect, kChooserRegionCount> ChooserRegionTable =
    InRegionOrder<ChooserRegion, Rect>({
        {ChooserRegion::ListHeader, {15, 93, 160, 105}},
        {ChooserRegion::PreviewHeader, {255, 93, 350, 105}},
        {ChooserRegion::MacroList, {15, 112, 200, 364}},     // 21 rows
        {ChooserRegion::EventPreview, {255, 112, 640, 364}}, // 21 rows
        {ChooserRegion::MinimiseBox, {577, 16, 611, 38}},    // no action
        {ChooserRegion::CloseBox, {617, 16, 651, 38}},
        {ChooserRegion::Ok, {481, 427, 558, 457}},
        {ChooserRegion::Cancel, {568, 427, 644, 457}},
    });

const std::array<StoredRect, kKeyWindowRectCount> KeyWindowRects =
    InRegionOrder<KeyWindowRegion, StoredRect>({
        {KeyWindowRegion::Combination, {33, 98, 300, 18}},
        {KeyWindowRegion::Ok, {312, 207, 58, 28}},
        {KeyWindowRegion::Cancel, {379, 207, 60, 28}},
    });

namespace {

// Gives the index of the first rectangle containing the point, or N when none does; callers cast
// that result straight to their region enum.
template <std::size_t N>
int firstContaining(const std::array<Rect, N>& rects, int x, int y)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (RegionContains(rects[i], x, y)) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(N);
}

// An index that is negative or N and above gives an empty rectangle instead of a read past the
// array.
template <std::size_t N>
Rect rectOf(const std::array<Rect, N>& rects, int index)
{
    if (index < 0 || index >= static_cast<int>(N)) {
        return Rect{0, 0, 0, 0};
    }
    return rects[static_cast<std::size_t>(index)];
}

} // namespace

EditorRegion EditorRegionAt(int x, int y)
{
    return static_cast<EditorRegion>(firstContaining(EditorRegionTable, x, y));
}

Rect EditorRegionRect(EditorRegion region)
{
    return rectOf(EditorRegionTable, RegionIndex(region));
}

ChooserRegion ChooserRegionAt(int x, int y)
{
    return static_cast<ChooserRegion>(firstContaining(ChooserRegionTable, x, y));
}

Rect ChooserRegionRect(ChooserRegion region)
{
    return rectOf(ChooserRegionTable, RegionIndex(region));
}

Rect KeyWindowRect(KeyWindowRegion region)
{
    const int index = RegionIndex(region);
    if (index < 0 || index >= kKeyWindowRectCount) {
        return Rect{0, 0, 0, 0};
    }
    return ToRect(KeyWindowRects[static_cast<std::size_t>(index)]);
}

KeyWindowRegion KeyWindowButtonAt(int x, int y)
{
    // Only Ok and Cancel are tested, so the combination field never counts as a button. Ok
    // converts to {312, 207, 370, 235}. A point at x 370 is therefore past Ok and short of Cancel
    // at 379, and the answer is None.
    for (KeyWindowRegion button : {KeyWindowRegion::Ok, KeyWindowRegion::Cancel}) {
        if (RegionContains(KeyWindowRect(button), x, y)) {
            return button;
        }
    }
    return KeyWindowRegion::None;
}

} // namespace bexlan
