/*
 * Tests KeyCapture, which turns the key window's presses and releases into a held combination and
 * its pointer and button events into dialog answers. Keys are kept in press order up to six, and
 * repeats are ignored. Releases only count down and leave the keys stored. The first press after
 * all keys are up starts a new combination. Chosen and CombinationText report the kept keys, and
 * Labels lights the button under the pointer.
 */
#include "dialogs/key_capture.h"

#include <gtest/gtest.h>

#include "support/dialog_answer.h"

using namespace bexlan;

namespace {

constexpr KeyIndex kLCtrl = 70, kLShift = 58, kC = 61, kA = 46;

// Builds an expected combination from the listed keys and leaves the remaining places as
// value-initialisation leaves them.
KeyCombination Keys(std::initializer_list<KeyIndex> keys)
{
    KeyCombination combination{};
    std::copy(keys.begin(), keys.end(), combination.begin());
    return combination;
}

TEST(KeyCapture, HoldingCtrlWhileTypingCGivesCtrlC)
{
    KeyCapture capture;
    capture.KeyDown(kLCtrl);
    capture.KeyDown(kC);
    capture.KeyDown(kC); // auto-repeat
    // Two releases bring the count to zero even though C went down twice, because the repeat was
    // never counted.
    capture.KeyUp();
    capture.KeyUp();
    EXPECT_EQ(capture.HeldKeys(), Keys({kLCtrl, kC}));
    EXPECT_EQ(capture.HeldKeyCount(), 0);
    EXPECT_EQ(FormatKeyCombination(capture.HeldKeys()), "LCtrl+C");
}

TEST(KeyCapture, APressAfterAllReleasesStartsANewCombination)
{
    KeyCapture capture;
    capture.KeyDown(kLShift);
    capture.KeyUp();
    EXPECT_EQ(capture.HeldKeys(), Keys({kLShift})) << "kept until the next press";
    capture.KeyDown(kA);
    EXPECT_EQ(capture.HeldKeys(), Keys({kA}));
}

TEST(KeyCapture, SevenLettersKeepTheFirstSix)
{
    KeyCapture capture;
    for (KeyIndex key : {46, 47, 48, 49, 50, 51, 52})
        capture.KeyDown(key);
    EXPECT_EQ(capture.HeldKeys(), Keys({46, 47, 48, 49, 50, 51}));
    EXPECT_EQ(capture.HeldKeyCount(), 6);
}

// Releases with nothing counted leave the count at zero instead of going below it, both before any
// press and after A's own release.
TEST(KeyCapture, ReleasesOfUnstoredKeysOnlyCountDown)
{
    KeyCapture capture;
    capture.KeyUp(); // a key held before the window opened
    EXPECT_EQ(capture.HeldKeyCount(), 0);
    capture.KeyDown(kA);
    capture.KeyUp();
    capture.KeyUp();
    EXPECT_EQ(capture.HeldKeyCount(), 0);
    EXPECT_EQ(capture.HeldKeys(), Keys({kA}));
}

// Releasing OK accepts, Cancel rejects, and the combination or no region gives an empty answer. In
// the second half, each key event repaints only the combination region. Chosen stays empty until a
// key goes down.
TEST(KeyCaptureWindow, OkHandsBackWhatWasCapturedAndCancelNothing)
{
    constexpr int kCombination = RegionIndex(KeyWindowRegion::Combination);
    struct Case {
        KeyWindowRegion released;
        Answer answer;
    };
    const Case cases[] = {
        {KeyWindowRegion::Ok, Acts(WindowAction::Accept)},
        {KeyWindowRegion::Cancel, Acts(WindowAction::Reject)},
        // The combination is no button; a press on it moves the window.
        {KeyWindowRegion::Combination, Answer{}},
        {KeyWindowRegion::None, Answer{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Of(KeyCapture().Release(c.released)), c.answer) << RegionIndex(c.released);

    KeyCapture capture;
    EXPECT_EQ(capture.Chosen(), std::nullopt) << "no key pressed: the button keeps its function";
    EXPECT_EQ(capture.CombinationText(), "");
    EXPECT_EQ(Of(capture.KeyDown(kLCtrl)), Repaint({kCombination}));
    EXPECT_EQ(Of(capture.KeyDown(kC)), Repaint({kCombination}));
    EXPECT_EQ(Of(capture.KeyUp()), Repaint({kCombination}));
    EXPECT_EQ(capture.Chosen(), Keys({kLCtrl, kC})) << "while a key is still down, too";
    EXPECT_EQ(capture.CombinationText(), "LCtrl+C");
}

// The pointer over OK repaints OK, and over no region nothing. With Cancel under the pointer,
// exactly two labels come back: OK in its normal look and Cancel lit.
TEST(KeyCaptureWindow, TheButtonUnderThePointerIsDrawnAgainAndLit)
{
    EXPECT_EQ(Of(KeyCapture().PointerAt(KeyWindowRegion::Ok)),
              Repaint({RegionIndex(KeyWindowRegion::Ok)}));
    EXPECT_EQ(Of(KeyCapture().PointerAt(KeyWindowRegion::None)), Answer{});

    const std::vector<RegionLabel> labels =
        KeyCapture().Labels(Language::English, KeyWindowRegion::Cancel);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], (RegionLabel{RegionIndex(KeyWindowRegion::Ok), "OK", SkinLook::Normal,
                                      LabelStyle::OnPressButton}));
    EXPECT_EQ(labels[1].region, RegionIndex(KeyWindowRegion::Cancel));
    EXPECT_EQ(labels[1].look, SkinLook::Hot);
}

} // namespace
