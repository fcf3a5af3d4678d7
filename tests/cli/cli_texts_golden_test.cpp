#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/cli_commands.h"
#include "support/cli_fixture.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `bexlanctl texts` prints the tables that profile keys and files are made of; tools compare
// against it, so it stays what earlier versions printed whatever the windows show.
TEST_F(CliTest, TextsPrintWhatEarlierVersionsPrinted)
{
    const fs::path golden = fs::path(BEXLAN_SOURCE_DIR) / "tests/cli/golden";
    for (const char* language : {"tr", "zh", "en"}) {
        SCOPED_TRACE(language);
        const CliRun texts = run({"texts", "--lang", language});
        ASSERT_EQ(texts.status, ExitSuccess);
        const fs::path expected = golden / (std::string("texts-") + language + ".txt");
        const std::string want = fileText(expected);
        if (texts.out != want) {
            // Left in the test's folder of the build tree for a look with a diff tool.
            std::ofstream(std::string("texts-") + language + ".txt.actual", std::ios::binary)
                << texts.out;
        }
        EXPECT_FALSE(want.empty()) << "no golden file " << expected;
        EXPECT_TRUE(texts.out == want) << "texts differ from " << expected;
    }
}

} // namespace
} // namespace bexlan
