// In a session that gives the capture windows only the keys typed into them, the macro editor
// and the key window say so in one line, in their language; elsewhere, and in the chooser,
// which captures nothing, no such line is drawn.
#include "dispatch/window_regions.h"
#include "gui/choice_window.h"
#include "gui/macro_window.h"
#include "gui/single_key_window.h"
#include "gui/text_fitting.h"
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "text/app_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bexlan {
namespace {

// Registers QtEnvironment with gtest, which sets it up before any test here runs; the pointer is
// kept only so that the registration happens during static initialisation.
testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Only a text whose rectangle equals the region exactly counts, and a text that merely overlaps it
// does not; the first match wins, and nullptr means nothing was drawn there.
const DrawnText* noticeIn(const std::vector<DrawnText>& texts, const Rect& rect)
{
    const auto found = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& text) {
        return text.rect == ToQRect(rect);
    });
    return found == texts.end() ? nullptr : &*found;
}

TEST(KeyReachNoticeTest, CaptureWindowsSayOnlyTheirOwnKeysAreRecorded)
{
    SkinImages skins(BuiltSkinsDirectory());
    const Fonts fonts = CreateFonts();
    for (const Language language :
         {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(language));
        // The expected wording is fetched in the language under test, so each of the three
        // languages checks its own translation and its own width against the rectangle.
        const QString said = QString::fromUtf8(AppText(AppTextId::KeysOnlyWhileFocused, language));
        for (const KeyCaptureReach reach :
             {KeyCaptureReach::WholeDesktop, KeyCaptureReach::FocusedWindow}) {
            const MacroWindowContext context{skins, fonts, language, nullptr, reach};
            // WholeDesktop must draw no notice at all, so that reach only runs the nullptr check
            // below.
            const bool expected = reach == KeyCaptureReach::FocusedWindow;
            CMacro editor(MacroRecord{}, context);
            CSingleKey key(context);
            const std::vector<DrawnText> editorTexts = editor.Texts();
            const std::vector<DrawnText> keyTexts = key.Texts();
            // Pairs each window's lookup with that window's full text list and a name, so that
            // both windows go through the same checks; `texts` refers to the vectors above, which
            // live until the iteration ends.
            const struct {
                const DrawnText* notice;
                const std::vector<DrawnText>& texts;
                const char* window;
            } notices[] = {
                {noticeIn(editorTexts, kEditorNoticeRect), editorTexts, "editor"},
                {noticeIn(keyTexts, kKeyWindowNoticeRect), keyTexts, "key window"},
            };
            for (const auto& [notice, texts, window] : notices) {
                SCOPED_TRACE(window);
                // A mismatch ends the whole test here. When no notice is expected and none is
                // found, the `continue` skips the content checks.
                ASSERT_EQ(notice != nullptr, expected);
                if (notice == nullptr)
                    continue;
                EXPECT_EQ(notice->text, said);
                EXPECT_TRUE(notice->flags & Qt::TextSingleLine);
                // The notice is single-line, so text that is too wide would be elided rather than
                // wrapped; this fails when the notice's font needs more room than its rectangle
                // gives.
                EXPECT_FALSE(
                    FitTextTo(notice->rect, notice->flags, notice->text, notice->font).elided)
                    << "the line does not fit";
                // The recording hint sits just above it: the two lines must not overlap.
                for (const DrawnText& other : texts) {
                    // The notice itself is skipped by address, and empty texts draw nothing, so
                    // they cannot overlap it.
                    if (&other != notice && !other.text.isEmpty()) {
                        EXPECT_FALSE(other.rect.intersects(notice->rect))
                            << other.text.toStdString() << " lies under the line";
                    }
                }
            }
            // An empty library, built once and shared by every iteration; the chooser is checked
            // in both reaches.
            static const MacroLibrary library;
            CChoice chooser(library, context);
            for (const DrawnText& text : chooser.Texts())
                EXPECT_NE(text.text, said) << "the chooser records no keys";
        }
    }
}

TEST(KeyReachNoticeTest, TheLineIsDrawnWhereTheWindowsLeaveRoomForIt)
{
    SkinImages skins(BuiltSkinsDirectory());
    const Fonts fonts = CreateFonts();
    const MacroWindowContext desktop{skins, fonts, Language::English, nullptr,
                                     KeyCaptureReach::WholeDesktop};
    // Copies the whole context and changes only the reach, so any pixel difference between the two
    // frames comes from the notice.
    MacroWindowContext focused = desktop;
    focused.keyReach = KeyCaptureReach::FocusedWindow;
    CSingleKey without(desktop);
    CSingleKey with(focused);
    const QImage plain = without.composeFrame();
    const QImage noted = with.composeFrame();
    // Equal sizes keep the pixel loop within both images.
    ASSERT_EQ(plain.size(), noted.size());
    const QRect line = ToQRect(kKeyWindowNoticeRect);
    int inside = 0;
    int outside = 0;
    // Each pixel adds 1 to the inside count or to the outside count when the two frames differ
    // there, and 0 when they match.
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const bool differs = plain.pixel(x, y) != noted.pixel(x, y);
            (line.contains(x, y) ? inside : outside) += differs;
        }
    }
    // More than 50 changed pixels inside the rectangle means text was drawn there, and zero
    // changes outside means nothing else moved.
    EXPECT_GT(inside, 50) << "the line is not drawn";
    EXPECT_EQ(outside, 0) << "the line covers something else";
}

} // namespace
} // namespace bexlan
