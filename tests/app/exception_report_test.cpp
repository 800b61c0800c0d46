#include "app/exception_report.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

TEST(ExceptionReport, TextsAndAllocationFailuresBecomeStatusOne)
{
    const struct {
        const char* name;
        std::function<int()> body;
        std::string report;
    } cases[] = {
        {"c text", [] () -> int { throw "boom"; }, "\nException reported: \n  boom\n\n"},
        {"std::string", [] () -> int { throw std::string("bang"); }, "\nException reported: \n  bang\n\n"},
        {"allocation", [] () -> int { throw std::bad_alloc(); },
         "\nException reported: \n  Memory allocation error.\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const int status = RunReportingExceptions(c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(status, 1);
    }
}

TEST(ExceptionReport, NormalReturnPassesThroughSilently)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportingExceptions([] { return 7; }), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ExceptionReport, OtherExceptionTypesAreNotSwallowed)
{
    EXPECT_THROW(RunReportingExceptions([] () -> int { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(ExceptionReportDeathTest, TerminateSaysSoOnStandardError)
{
    EXPECT_DEATH(
        {
            InstallFailureHandlers();
            std::terminate();
        },
        "Application exception reported: \n  Terminate Handler error.");
}

}  // namespace
