#pragma once

#include "faults/fault_support.h"
#include "integration/cups_fixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tyx::test {

// A fault test whose console prints on the test CUPS queue; skipped where no queue can be added.
class PrintingFaultTest : public testing::Test {
protected:
    // wait: how long the expected jobs may take; settle: how long after them a job printed twice would
    // still take to arrive.
    PrintingFaultTest(std::chrono::seconds wait, std::chrono::seconds settle)
        : m_wait(wait), m_settle(settle) {}

    void SetUp() override {
        if (!MayAddCupsQueue())
            GTEST_SKIP() << kCupsQueueNeedsRoot;
        printer = std::make_unique<CupsQueue>();
        ASSERT_EQ(printer->problem(), "");
    }

    // Waits until count jobs have printed, then for a job printed twice; their texts.
    std::vector<std::string> printed(std::size_t count) {
        std::vector<std::string> jobs = printer->waitForJobs(count, m_wait);
        std::this_thread::sleep_for(m_settle);
        const std::vector<std::string> late = printer->waitForJobs(0, std::chrono::seconds(0));
        jobs.insert(jobs.end(), late.begin(), late.end());
        return JobTexts(jobs);
    }

    std::unique_ptr<CupsQueue> printer;
    Stopwatch clock;

private:
    std::chrono::seconds m_wait;
    std::chrono::seconds m_settle;
};

} // namespace tyx::test
