// Wide text from C libraries into UTF-8.
#include "text/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace bexlan {
namespace {

TEST(WideToUtf8, EncodesEveryLengthAndReplacesWhatIsNoCharacter)
{
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"Broken pipe", "Broken pipe"},
        {L"\u00e7\u011f", "\xc3\xa7\xc4\x9f"},         // two bytes each: çğ
        {L"\u8a2d\u5b9a", "\xe8\xa8\xad\xe5\xae\x9a"}, // three bytes each: 設定
        {std::wstring(1, static_cast<wchar_t>(0x1F5B1)), "\xf0\x9f\x96\xb1"},
        // A lone surrogate and a value past U+10FFFF are no characters.
        {std::wstring{static_cast<wchar_t>(0xD800), L'a', static_cast<wchar_t>(0x110000)},
         "\xef\xbf\xbd"
         "a\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_TRUE(IsValidUtf8(WideToUtf8(c.wide)));
    }
}

} // namespace
} // namespace bexlan
