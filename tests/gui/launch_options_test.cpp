// The command line of bexlan: what each option gives, and the usage errors.
#include "gui/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexlan {
namespace {

// Takes the vector by value so that tests can pass braced lists directly.
Result<LaunchOptions> parse(std::vector<std::string> args)
{
    return ParseLaunchOptions(args);
}

TEST(LaunchOptionsTest, NoArgumentsOpenTheWindowOnTheHardware)
{
    // An empty command line gives the hardware mouse, no screenshot and no help.
    const Result<LaunchOptions> parsed = parse({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->mouse, MouseSource::Hardware);
    EXPECT_FALSE(parsed->screenshot);
    EXPECT_FALSE(parsed->help);
}

TEST(LaunchOptionsTest, OptionsAndTheirValues)
{
    // Both the "--option=value" and the "--option value" forms are mixed here. --page and --scale
    // are accepted only because --screenshot is given; without it the cases below turn them into
    // usage errors.
    const Result<LaunchOptions> parsed =
        parse({"--virtual-mouse=/s/mouse.state", "--data-dir", "/d", "--user-dir=/u",
               "--screenshot", "shot.png", "--page=advanced", "--lang", "en", "--scale", "1.5"});
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    const LaunchOptions& options = *parsed;
    EXPECT_EQ(options.mouse, MouseSource::Virtual);
    EXPECT_EQ(options.virtualMouseState, std::filesystem::path("/s/mouse.state"));
    EXPECT_EQ(options.dataDir, std::filesystem::path("/d"));
    EXPECT_EQ(options.userDir, std::filesystem::path("/u"));
    EXPECT_EQ(options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(options.page, Page::Advanced);
    EXPECT_EQ(options.language, Language::English);
    EXPECT_EQ(options.scale, 1.5);

    // A bare --virtual-mouse selects the virtual mouse but leaves virtualMouseState empty, while
    // "--virtual-mouse=" with an empty value is rejected below.
    const Result<LaunchOptions> memoryOnly = parse({"--virtual-mouse"});
    ASSERT_TRUE(memoryOnly.ok());
    EXPECT_EQ(memoryOnly->mouse, MouseSource::Virtual);
    EXPECT_FALSE(memoryOnly->virtualMouseState);

    EXPECT_TRUE(parse({"-h"})->help);
    // --help is still reported when other valid options follow it.
    EXPECT_TRUE(parse({"--help", "--lang", "en"})->help);

    // A window opens in the language given for this run, or else the one last chosen.
    EXPECT_EQ(parse({"--lang", "zh"})->language, Language::TraditionalChinese);
    EXPECT_EQ(parse({})->language, std::nullopt);
}

TEST(LaunchOptionsTest, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Every case must fail with invalid_argument, and its message must contain the text in
    // `mentions`. For example, --page given without --screenshot names --screenshot, and a scale
    // below the accepted range, not a number, or NaN is quoted back as it was typed.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--screenshot="}, "--screenshot needs a value"},
        {{"--virtual-mouse="}, "--virtual-mouse"},
        {{"--screenshot", "a.png", "--page", "colour"}, "colour"},
        {{"--screenshot", "a.png", "--lang", "de"}, "de"},
        {{"--lang", "de"}, "de"},
        {{"--page", "advanced"}, "--screenshot"},
        {{"--scale", "2"}, "--screenshot"},
        {{"--screenshot", "a.png", "--scale", "0.5"}, "0.5"},
        {{"--screenshot", "a.png", "--scale", "2x"}, "2x"},
        {{"--screenshot", "a.png", "--scale", "nan"}, "nan"},
    };
    for (const Case& c : cases) {
        const Result<LaunchOptions> parsed = parse(c.args);
        // The first argument labels the failure so that the failing case can be told apart.
        EXPECT_EQ(parsed.code(), std::errc::invalid_argument) << c.args.front();
        EXPECT_NE(parsed.message().find(c.mentions), std::string::npos) << parsed.message();
    }
}

} // namespace
} // namespace bexlan
