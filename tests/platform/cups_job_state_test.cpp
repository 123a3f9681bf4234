/*
 * Checks that JobIdOfLpAnswer takes the job number from the digits after the last hyphen of lp's
 * request id, and gives no number when the digits are missing, for an error, for empty text or
 * when the value overflows.
 */
#include "platform/cups_job_state.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(CupsJobStateTest, TheJobNumberIsReadFromLpsAnswerOnly) {
    const struct {
        const char* answer;
        std::optional<int> job;
    } cases[] = {
        {"request id is tyx-test-12 (1 file(s))\n", 12},
        {"request id is Office-Floor-2-7 (1 file(s))\n", 7},
        {"request id is tyx-test- (1 file(s))\n", std::nullopt},
        {"lp: Error - The printer or class does not exist.\n", std::nullopt},
        {"", std::nullopt},
        {"request id is x-99999999999999999999 (1 file(s))", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JobIdOfLpAnswer(c.answer), c.job) << c.answer;
}

} // namespace
} // namespace tyx
