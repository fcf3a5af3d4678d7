#include "core/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace bexlan {
namespace {

Result<std::unique_ptr<int>> makeValue(bool fail)
{
    if (fail) {
        return MakeError(std::errc::no_space_on_device, "cannot write P.ini: disk full");
    }
    return std::make_unique<int>(7);
}

TEST(Result, CarriesAValueOrAnError)
{
    Result<std::unique_ptr<int>> good = makeValue(false);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(**good, 7);
    EXPECT_FALSE(good.code());
    EXPECT_EQ(good.message(), "");

    const Result<std::unique_ptr<int>> bad = makeValue(true);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.code(), std::errc::no_space_on_device);
    EXPECT_EQ(bad.message(), "cannot write P.ini: disk full");
}

TEST(Result, OwnCodesCompareAndExplainThemselves)
{
    const Status status = MakeError(Errc::NotAProfile, "x.ini: not a profile");
    EXPECT_EQ(status.code(), Errc::NotAProfile);
    EXPECT_NE(status.code(), std::errc::invalid_argument);
    EXPECT_EQ(status.code().category().name(), std::string("bexlan"));
    EXPECT_EQ(status.code().message(), "not a profile");
    EXPECT_TRUE(Status{}.ok());
}

// Using an outcome as what it is not is a fault of the caller: the program stops and says
// which error went unhandled, rather than throw through the window's event loop.
TEST(ResultDeathTest, TakingTheValueOfAnErrorStopsNamingTheError)
{
    const Result<std::unique_ptr<int>> bad = makeValue(true);
    EXPECT_DEATH(static_cast<void>(*bad), "unhandled error.*cannot write P.ini: disk full");
    const Status refused = MakeError(Errc::NotAProfile, "x.ini: not a profile");
    EXPECT_DEATH(refused.value(), "x.ini: not a profile \\(bexlan error 1: not a profile\\)");

    const Result<std::unique_ptr<int>> good = makeValue(false);
    EXPECT_DEATH(static_cast<void>(good.error()), "the error of a success");
    EXPECT_DEATH(static_cast<void>(Status{}.error()), "the error of a success");
    Status{}.value(); // a success passes
}

} // namespace
} // namespace bexlan
