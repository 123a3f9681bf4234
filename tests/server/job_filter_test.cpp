/*
 * Tests JobFilter::matches, which decides whether a job record's line is shown from four texts: a
 * result word, a name search, a day and a since time, where an empty text sets no limit. Each row
 * builds a filter and a record with a given result and name at a fixed time, and states whether
 * the line must show. A last test checks that the words JobResultWord gives across kJobResults are
 * all distinct and cover each result listed there.
 */
#include "server/job_filter.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace tyx {
namespace {

// Builds a JobFilter from its texts in order: result word, name search, day as "YYYY-MM-DD" and
// since as "YYYY-MM-DD HH:MM:SS"; any text left out is empty.
JobFilter Filter(std::string result, std::string name = "", std::string day = "", std::string since = "") {
    return {std::move(result), std::move(name), std::move(day), std::move(since)};
}

// label names the instance; filter, result and name are the input; shown is what matches must
// return.
struct FilterCase {
    const char* label;
    JobFilter filter;
    JobResult result;
    std::string name;
    bool shown;
};

void PrintTo(const FilterCase& filterCase, std::ostream* out) {
    *out << filterCase.label;
}

class JobFilterTest : public testing::TestWithParam<FilterCase> {};

// The window's result box and search field, and the web pages' form, choose lines alike.
TEST_P(JobFilterTest, ShowsTheLinesOfItsResultNameAndTime) {
    JobRecord record;
    // The time is fixed so that the since rows sit exactly on it and one second after it: a since
    // equal to the record's second still matches.
    record.time = {2026, 12, 13, 8, 5, 9};
    record.name = GetParam().name;
    record.result = GetParam().result;
    // The origin holds text that one name-search row looks for, to show that only the name is
    // searched.
    record.origin = "TCP 10.0.0.5";
    EXPECT_EQ(GetParam().filter.matches(record), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobFilterTest,
    testing::Values(
        FilterCase{"no filter shows all", Filter(""), JobResult::Forwarded, "A.TYX", true},
        FilterCase{"same result", Filter("held"), JobResult::Held, "A.TYX", true},
        FilterCase{"other result", Filter("printed"), JobResult::Held, "A.TYX", false},
        FilterCase{"a result of two words", Filter("not sent"), JobResult::NotSent, "A.TYX", true},
        FilterCase{"part of the name, other case", Filter("", "voice"), JobResult::Printed, "INVOICE.TYX",
                   true},
        FilterCase{"blanks around the search", Filter("", "  INV "), JobResult::Printed, "INVOICE.TYX", true},
        FilterCase{"a blank search", Filter("", "   "), JobResult::Printed, "A.TYX", true},
        FilterCase{"a name without it", Filter("", "ORDER"), JobResult::Printed, "INVOICE.TYX", false},
        FilterCase{"the origin is not searched", Filter("", "10.0"), JobResult::Printed, "A.TYX", false},
        FilterCase{"result and name both needed", Filter("held", "INV"), JobResult::Printed, "INVOICE.TYX",
                   false},
        FilterCase{"result and name both met", Filter("held", "INV"), JobResult::Held, "INV.TYX", true},
        FilterCase{"that day", Filter("", "", "2026-12-13"), JobResult::Printed, "A.TYX", true},
        FilterCase{"another day", Filter("", "", "2026-12-14"), JobResult::Printed, "A.TYX", false},
        FilterCase{"since earlier", Filter("", "", "", "2026-12-13 08:05:09"), JobResult::Printed, "A.TYX",
                   true},
        FilterCase{"since later", Filter("", "", "", "2026-12-13 08:05:10"), JobResult::Printed, "A.TYX",
                   false}));

// Every result is offered once, each with a word of its own: one left out would keep its lines out of
// reach of the filter.
TEST(JobResultsTest, EachIsOfferedOnceWithItsWord) {
    // insert returns false when two results share a word, and the message names that word.
    std::set<std::string> words;
    for (const JobResult result : kJobResults)
        EXPECT_TRUE(words.insert(JobResultWord(result)).second) << JobResultWord(result);
    // A result listed here but left out of kJobResults fails the count, because its word was never
    // inserted.
    for (const JobResult result :
         {JobResult::Printed, JobResult::Held, JobResult::Forwarded, JobResult::Deleted, JobResult::Viewed,
          JobResult::NotSent, JobResult::Released, JobResult::Command})
        EXPECT_TRUE(words.count(JobResultWord(result))) << JobResultWord(result);
}

} // namespace
} // namespace tyx
