/*
 * Tests the text form of a virtual mouse's memory: FormatVirtualMouseState writes it and
 * ParseVirtualMouseState reads it back from bytes. A valid text has the header line, then one
 * report3 line and one report4 line of hexadecimal bytes. The parser also takes CRLF, comment and
 * blank lines, upper-case digits and either report order, and rejects bad input with
 * Errc::Malformed and a message naming the problem.
 */
#include "device/virtual_mouse_state.h"

#include <gtest/gtest.h>

#include <string>

namespace bexlan {
namespace {

// The span points into the string without copying, so the string must outlive every use of it.
std::span<const uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Hex for size bytes: the report ID as the first byte (03 when first is 3, otherwise 04), then
// zeros.
std::string hexOf(std::size_t size, uint8_t first)
{
    std::string digits = first == 3 ? "03" : "04";
    digits += std::string((size - 1) * 2, '0');
    return digits;
}

// Eight settings bytes and 2049 button-map bytes, the report sizes the device is opened with
// elsewhere.
const std::string kReport3 = "report3 " + hexOf(8, 3);
const std::string kReport4 = "report4 " + hexOf(2049, 4);

TEST(VirtualMouseStateFormat, RoundTripsEveryByte)
{
    VirtualMouseMemory memory;
    for (std::size_t i = 0; i < memory.settings.size(); ++i)
        memory.settings[i] = static_cast<uint8_t>(0xF0 + i);
    memory.settings[0] = kSettingsReportId;
    for (std::size_t i = 0; i < memory.buttonMap.size(); ++i)
        memory.buttonMap[i] = static_cast<uint8_t>(i * 31);
    memory.buttonMap[0] = kButtonMapReportId;

    const std::string text = FormatVirtualMouseState(memory);
    const Result<VirtualMouseState> parsed = ParseVirtualMouseState(bytesOf(text));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->memory.settings, memory.settings);
    EXPECT_EQ(parsed->memory.buttonMap, memory.buttonMap);
}

TEST(VirtualMouseStateFormat, AcceptsCrlfCommentsUpperCaseAndAnyOrder)
{
    std::string upper = kReport4;
    // "report4 " is eight characters, so characters 8 to 11 are "0400". Replacing them with "04AB"
    // keeps the ID and sets byte 1 to 0xAB.
    upper.replace(8, 4, "04AB");
    const std::string text =
        "bexlan-virtual-mouse 1\r\n# edited by hand\r\n\r\n" + upper + "\r\n" + kReport3 + "\r\n";
    const Result<VirtualMouseState> parsed = ParseVirtualMouseState(bytesOf(text));
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->memory.buttonMap[1], 0xAB);
}

struct BadState {
    std::string name;
    std::string text;
    std::string mentions;
};

// Gives gtest the case name, so failures do not print the long report strings.
void PrintTo(const BadState& c, std::ostream* os)
{
    *os << c.name;
}

class MalformedState : public testing::TestWithParam<BadState> {};

TEST_P(MalformedState, IsRejectedWithAReason)
{
    const Result<VirtualMouseState> parsed = ParseVirtualMouseState(bytesOf(GetParam().text));
    EXPECT_EQ(parsed.code(), Errc::Malformed);
    EXPECT_NE(parsed.message().find(GetParam().mentions), std::string::npos) << parsed.message();
}

const std::string kHead = "bexlan-virtual-mouse 1\n";

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedState,
    testing::Values(
        BadState{"Empty", "", "empty"},
        BadState{"OtherFile", "[Setting]\n" + kReport3 + "\n", "not a virtual mouse state"},
        BadState{"NewerVersion", "bexlan-virtual-mouse 2\n", "not a virtual mouse state"},
        BadState{"MissingReport4", kHead + kReport3 + "\n", "lacks report4"},
        BadState{"MissingReport3", kHead + kReport4 + "\n", "lacks report3"},
        BadState{"Twice", kHead + kReport3 + "\n" + kReport3 + "\n", "twice"},
        BadState{"ShortReport", kHead + "report3 03010200\n" + kReport4, "line 2"},
        BadState{"NotHex", kHead + "report3 03010200040101zz\n" + kReport4, "hexadecimal"},
        BadState{"WrongReportId", kHead + "report3 0401020004010101\n" + kReport4, "report ID"},
        BadState{"UnknownEntry", kHead + kReport3 + "\nreport5 05\n" + kReport4, "report5"},
        BadState{"NoValue", kHead + "report3\n" + kReport4, "line 2"}),
    [](const testing::TestParamInfo<BadState>& info) { return info.param.name; });

} // namespace
} // namespace bexlan
