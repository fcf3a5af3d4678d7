// The command line of bexlan: what each option gives, and the usage errors.
#include "launch/launch_options.h"

#include "formats/app_config.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexlan {
namespace {

// Wraps ParseLaunchOptions so each case can pass a braced list of strings. The list holds only the
// arguments, with no program name: a lone "extra" is rejected as an unexpected argument, and an
// empty list parses to the defaults.
Result<LaunchOptions> parse(std::vector<std::string> args)
{
    return ParseLaunchOptions(args);
}

TEST(LaunchOptionsTest, NoArgumentsOpenTheWindowOnTheHardware)
{
    // An empty argument list is valid. It yields the hardware mouse, no screenshot path and no
    // help request.
    const Result<LaunchOptions> parsed = parse({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->mouse, MouseSource::Hardware);
    EXPECT_FALSE(parsed->screenshot);
    EXPECT_FALSE(parsed->help);
}

TEST(LaunchOptionsTest, OptionsAndTheirValues)
{
    // Both spellings are exercised: "--opt=value" as one element and "--opt value" as two. --page
    // and --scale come with --screenshot because the usage cases show that each is rejected
    // without it.
    const Result<LaunchOptions> parsed =
        parse({"--virtual-mouse=/s/mouse.state", "--data-dir", "/d", "--user-dir=/u",
               "--screenshot", "shot.png", "--page=advanced", "--lang", "en", "--scale", "1.5"});
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    const LaunchOptions& options = *parsed;
    EXPECT_EQ(options.mouse, MouseSource::Virtual);
    EXPECT_EQ(options.virtualMouseState, std::filesystem::path("/s/mouse.state"));
    EXPECT_EQ(options.paths.dataDir, std::filesystem::path("/d"));
    EXPECT_EQ(options.paths.userDir, std::filesystem::path("/u"));
    EXPECT_EQ(options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(options.page, Page::Advanced);
    EXPECT_EQ(options.language, Language::English);
    EXPECT_EQ(options.scale, 1.5);

    // A bare --virtual-mouse selects the virtual mouse and leaves virtualMouseState empty.
    // "--virtual-mouse=" with an empty value is a usage error instead.
    const Result<LaunchOptions> memoryOnly = parse({"--virtual-mouse"});
    ASSERT_TRUE(memoryOnly.ok());
    EXPECT_EQ(memoryOnly->mouse, MouseSource::Virtual);
    EXPECT_FALSE(memoryOnly->virtualMouseState);

    // Help is a flag on a successful parse, not an error, even next to other valid options. That
    // is why these results are dereferenced directly.
    EXPECT_TRUE(parse({"-h"})->help);
    EXPECT_TRUE(parse({"--help", "--lang", "en"})->help);

    // A window opens in the language given for this run, or else the one last chosen.
    EXPECT_EQ(parse({"--lang", "zh"})->language, Language::TraditionalChinese);
    // language stays empty when --lang is absent. "--lang=auto" also empties it, here overriding
    // an earlier "--lang en".
    EXPECT_EQ(parse({})->language, std::nullopt);
    EXPECT_EQ(parse({"--lang", "en", "--lang=auto"})->language, std::nullopt);
    // Given again, the later one counts, so a script's options can be overridden.
    EXPECT_EQ(parse({"--virtual-mouse=/a.state", "--virtual-mouse"})->virtualMouseState,
              std::nullopt);
}

TEST(LaunchOptionsTest, UsageErrorsSayWhatIsWrong)
{
    // Each case pairs the arguments with a substring the message must contain, so the wording
    // around the quoted part can change.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // An option missing its value names the kind of value it needs, and unknown values are quoted
    // back with control characters escaped. --page and --scale demand --screenshot, and --scale
    // rejects 0.5, a trailing "x" and nan. An unknown --lang code fails even without --screenshot.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--data-dir"}, "option '--data-dir' needs a folder"},
        {{"--screenshot="}, "option '--screenshot' needs a file name"},
        {{"--virtual-mouse="}, "--virtual-mouse"},
        {{"--screenshot", "a.png", "--page", "colour"}, "colour"},
        {{"--screenshot", "a.png", "--lang", "de"}, "de"},
        {{"--lang", "de"}, "de"},
        {{"--page", "advanced"}, "--screenshot"},
        {{"extra"}, "unexpected argument 'extra'"},
        // What the user typed is quoted escaped, on the error's one line.
        {{"--fro\nb\x1b[31m"}, "unknown option '--fro\\nb\\x1b[31m'"},
        {{"--lang", "d\ne"}, "unknown language 'd\\ne' (use tr, zh, en or auto)"},
        {{"--screenshot", "a.png", "--page", "c\tx"},
         "unknown page 'c\\tx' (use basic or advanced)"},
        {{"--scale", "2"}, "--screenshot"},
        {{"--screenshot", "a.png", "--scale", "0.5"}, "0.5"},
        {{"--screenshot", "a.png", "--scale", "2x"}, "2x"},
        {{"--screenshot", "a.png", "--scale", "nan"}, "nan"},
    };
    for (const Case& c : cases) {
        const Result<LaunchOptions> parsed = parse(c.args);
        // Every usage error carries std::errc::invalid_argument. The first argument is printed to
        // tell failing cases apart.
        EXPECT_EQ(parsed.code(), std::errc::invalid_argument) << c.args.front();
        EXPECT_NE(parsed.message().find(c.mentions), std::string::npos) << parsed.message();
    }
}

// A screenshot shows the same whatever was chosen before; a window opens in the chosen
// language, or the desktop's at first.
TEST(LaunchOptionsTest, TheLanguageTheWindowOpensIn)
{
    ScratchDir dir;
    const std::filesystem::path config = dir.path() / "bexlan.conf";
    // The config file does not exist yet, so the window takes the desktop language passed as the
    // third argument. The screenshot run ignores that argument and uses Turkish.
    const LaunchOptions window = *parse({});
    const LaunchOptions shot = *parse({"--screenshot", "a.png"});
    EXPECT_EQ(WindowLanguage(window, config, Language::English), Language::English);
    EXPECT_EQ(WindowLanguage(shot, config, Language::English), Language::Turkish);

    // Once a choice is remembered, windows open in it, but screenshot runs stay Turkish. Only
    // --lang overrides either: English for the screenshot here, Turkish for the window.
    ASSERT_TRUE(RememberLanguage(config, Language::TraditionalChinese));
    EXPECT_EQ(WindowLanguage(window, config, Language::English), Language::TraditionalChinese);
    EXPECT_EQ(WindowLanguage(shot, config, Language::English), Language::Turkish);
    EXPECT_EQ(WindowLanguage(*parse({"--screenshot", "a.png", "--lang", "en"}), config,
                             Language::Turkish),
              Language::English);
    EXPECT_EQ(WindowLanguage(*parse({"--lang=tr"}), config, Language::English), Language::Turkish);
}

} // namespace
} // namespace bexlan
