#pragma once

#include "core/result.h"

#include <optional>
#include <string_view>

namespace bexlan {

// The fonts a test draws with: a fontconfig file the test writes, which takes only font files
// scripts/install-deps installs and none of the machine's configuration, so that what else is
// installed (a CJK font the desktop prefers, a missing Liberation) changes nothing.
enum class FontSet {
    // What the package depends on: Liberation Sans and Sans Narrow, AR PL UMing, DejaVu Sans.
    Standard,
    // A Chinese desktop: Noto Sans CJK besides, and preferred for Chinese.
    NotoCjk,
    // Without Liberation: DejaVu Sans and AR PL UMing.
    DejaVu,
    // Noto Sans CJK as the only Chinese font, without AR PL UMing.
    NotoCjkOnly,
};

// Names the set a test program uses; Standard when it is not set.
inline constexpr const char* kTestFontsVariable = "BEXLAN_TEST_FONTS";

// The set called `name`: "standard", "noto-cjk", "dejavu" or "noto-cjk-only".
std::optional<FontSet> FontSetNamed(std::string_view name);

// Writes the fontconfig file of `set` into a scratch folder that lives as long as the process
// and points FONTCONFIG_FILE at it, for this process and the programs it starts. Call it before
// the first QGuiApplication: Qt reads the fonts once. Fails, saying why, when a font file of
// the set is not installed.
Status UseTestFonts(FontSet set);

// UseTestFonts with the set kTestFontsVariable names.
Status UseTestFontsFromEnvironment();

} // namespace bexlan
