// The one reader of both programs' command lines: what it takes, and the words of its usage
// errors, which both programs print.
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace bexlan {
namespace {

constexpr std::array kSpecs{
    OptionSpec{"-o", OptionValue::Required, "a file name"},
    OptionSpec{"--verify"},
    OptionSpec{"--lang", OptionValue::Required, "a language", OptionRepeat::LastWins},
    OptionSpec{"--virtual-mouse", OptionValue::AttachedOnly, "a file name", OptionRepeat::LastWins},
};

Result<CommandArgs> parse(std::vector<std::string> args, ReadUntil until = ReadUntil::End)
{
    return ParseArguments(args, kSpecs, until);
}

TEST(CommandLineTest, OptionsValuesAndPositionals)
{
    const Result<CommandArgs> parsed =
        parse({"a.ini", "-o", "out.ini", "--lang=zh", "--verify", "-", "--virtual-mouse", "b"});
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->value("-o"), "out.ini");
    EXPECT_EQ(parsed->value("--lang"), "zh");
    EXPECT_EQ(parsed->value("--verify"), "");
    // Its value only after '=': the next word stays a positional.
    EXPECT_EQ(parsed->value("--virtual-mouse"), "");
    EXPECT_EQ(parsed->positionals, (std::vector<std::string>{"a.ini", "-", "b"}));
    EXPECT_FALSE(parsed->help);
    EXPECT_EQ(parse({"--virtual-mouse=m.state"})->value("--virtual-mouse"), "m.state");

    // After "--" everything is positional; -h and --help are help wherever they stand.
    const Result<CommandArgs> ended = parse({"-h", "--", "--verify", "-o"});
    ASSERT_TRUE(ended.ok());
    EXPECT_TRUE(ended->help);
    EXPECT_FALSE(ended->has("--verify"));
    EXPECT_EQ(ended->positionals, (std::vector<std::string>{"--verify", "-o"}));
    EXPECT_TRUE(parse({"a", "--help"})->help);

    // An option that may be given again takes the later value.
    EXPECT_EQ(parse({"--lang", "tr", "--lang=en"})->value("--lang"), "en");
}

TEST(CommandLineTest, ReadingUntilTheFirstPositionalLeavesTheRest)
{
    const Result<CommandArgs> parsed =
        parse({"--lang", "en", "apply", "--bogus", "-o"}, ReadUntil::FirstPositional);
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->value("--lang"), "en");
    EXPECT_TRUE(parsed->positionals.empty());
    EXPECT_EQ(parsed->rest, (std::vector<std::string>{"apply", "--bogus", "-o"}));
    EXPECT_EQ(parse({"--verify", "--", "x"}, ReadUntil::FirstPositional)->rest,
              (std::vector<std::string>{"--", "x"}));
    EXPECT_TRUE(parse({"--verify"}, ReadUntil::FirstPositional)->rest.empty());
}

TEST(CommandLineTest, UsageErrorsInOneWordingWithWhatWasTypedEscaped)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--bo\ngus"}, "unknown option '--bo\\ngus'"},
        {{"--\x1b[31m"}, "unknown option '--\\x1b[31m'"},
        {{"-o"}, "option '-o' needs a file name"},
        {{"-o", ""}, "option '-o' needs a file name"},
        {{"--lang="}, "option '--lang' needs a language"},
        {{"--virtual-mouse="}, "option '--virtual-mouse=' needs a file name"},
        {{"--verify=yes"}, "option '--verify' takes no value"},
        {{"--verify", "--verify"}, "option '--verify' given twice"},
        {{"-o", "a", "-o", "b"}, "option '-o' given twice"},
    };
    for (const Case& c : cases) {
        const Result<CommandArgs> parsed = parse(c.args);
        EXPECT_EQ(parsed.code(), std::errc::invalid_argument) << c.message;
        EXPECT_EQ(parsed.message(), c.message);
    }
}

TEST(CommandLineTest, ChoicesAndArgumentsAreNamedEscaped)
{
    constexpr std::array<std::string_view, 3> languages{"tr", "zh", "en"};
    EXPECT_EQ(UnknownChoice("language", "d\te", languages).message,
              "unknown language 'd\\te' (use tr, zh or en)");
    EXPECT_EQ(UnknownChoice("page", "x", std::span(languages).first(2)).message,
              "unknown page 'x' (use tr or zh)");
    EXPECT_EQ(UnexpectedArgument("a\nb").message, "unexpected argument 'a\\nb'");
}

} // namespace
} // namespace bexlan
