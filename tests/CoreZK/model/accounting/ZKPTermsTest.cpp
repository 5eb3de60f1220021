/*
 * Checks how payment terms turn an invoice date into a due date, and that the terms survive
 * archiving and copying. Small builders make either day-of-month terms or day-count terms, and a
 * table pairs them with start and due days. The table is replayed under several system time zones,
 * because the result must depend on the calendar day and not on the machine's zone. The zone is
 * process-wide state, so the fixture clears it after each test.
 */
#include "model/accounting/ZKPTerms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "base/Archiver.h"
#include "base/TimeZone.h"
#include "base/Unarchiver.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// 12:00 UTC of a day.
base::Date day(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    // The chrono type is written in full because the enclosing function is also called day and
    // would hide it.
    const auto days = sys_days{year{y} / month{m} / std::chrono::day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + 12 * 3600.0);
}

ZKPTerms dateDriven(std::int64_t dayOfMonth, std::optional<std::int64_t> nextMonthDays = std::nullopt) {
    ZKPTerms terms;
    terms.setDayOfMonthDue(dayOfMonth);
    terms.setDueNextMonthDays(nextMonthDays);
    return terms;
}

ZKPTerms standard(std::optional<std::int64_t> days) {
    ZKPTerms terms;
    terms.setDueDays(days);
    return terms;
}

class TermsTest : public ::testing::Test {
protected:
    // Without this reset, the last zone a test installed would leak into later tests in the same
    // process.
    void TearDown() override { base::TimeZone::setSystemTimeZoneForTesting(std::nullopt); }

    TestPlatformConfiguration configuration{base::Dictionary{}};
};

}  // namespace

TEST_F(TermsTest, DueDaysAreTheSameInEveryZone) {
    struct Case {
        ZKPTerms terms;
        base::Date from, due;
    };
    // Day 15 from 10 March stays in March, but from 20 March it has passed and moves to 15 April.
    // Day 31 is cut to the month's last day, such as 29 February 2016. A next-month limit of 10
    // pushes 10 March to April, while a limit of 4 does not.
    const Case cases[] = {
        {dateDriven(15), day(2015, 3, 10), day(2015, 3, 15)},
        {dateDriven(15), day(2015, 3, 20), day(2015, 4, 15)},
        {dateDriven(15), day(2015, 3, 15), day(2015, 3, 15)},  // whole-day count 0
        {dateDriven(31), day(2015, 2, 10), day(2015, 2, 28)},
        {dateDriven(31), day(2016, 2, 10), day(2016, 2, 29)},
        {dateDriven(31), day(2015, 4, 10), day(2015, 4, 30)},
        {dateDriven(15, 10), day(2015, 3, 10), day(2015, 4, 15)},  // 4 days left
        {dateDriven(15, 4), day(2015, 3, 10), day(2015, 3, 15)},
        {dateDriven(30), day(2015, 1, 31), day(2015, 2, 28)},
        {dateDriven(5), day(2015, 12, 20), day(2016, 1, 5)},
        {standard(30), day(2015, 1, 1), day(2015, 1, 31)},
        {standard(std::nullopt), day(2015, 1, 1), day(2015, 1, 1)},
        {standard(-3), day(2015, 3, 1), day(2015, 2, 26)},
        {dateDriven(0), day(2015, 1, 1), day(2015, 1, 1)},  // day 0: standard terms
    };
    // Noon UTC is already 02:00 on the next day in Kiritimati and midnight of the same day in
    // Etc/GMT+12, so code using the local day would fail here.
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12", "Pacific/Auckland", "UTC"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        for (const auto& c : cases) {
            EXPECT_EQ(c.terms.dueDateFromDate(c.from).timeIntervalSince1970(), c.due.timeIntervalSince1970())
                << zone << " " << c.terms.description();
        }
    }
}

TEST_F(TermsTest, AMomentNoCalendarDayHoldsIsAnsweredAsGiven) {
    // NaN never equals itself, so the results are tested with isnan and not with an equality
    // check.
    const base::Date notADay(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(dateDriven(15).dueDateFromDate(notADay).timeIntervalSince1970()));
    EXPECT_TRUE(std::isnan(standard(30).dueDateFromDate(notADay).timeIntervalSince1970()));
}

TEST_F(TermsTest, DiscountPercentHasTwoNamesAndTheFieldsAreArchivedAndCopied) {
    ZKPTerms terms;
    terms.setName("Net 30");
    terms.setDueDays(30);
    terms.setDiscountDays(10);
    // Set through one name and read back through the other below, which shows that both share one
    // stored value.
    terms.setDateDiscountPercent(base::Decimal::fromString("2.5"));
    EXPECT_EQ(terms.discountPercent(), base::Decimal::fromString("2.5"));
    auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPTerms>(terms)));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPTerms>(*data);
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_EQ((*read)->dueDays(), 30);
    EXPECT_EQ((*read)->discountDays(), 10);
    EXPECT_FALSE((*read)->dayOfMonthDue());
    EXPECT_EQ((*read)->discountPercent(), base::Decimal::fromString("2.5"));
    const auto copy = std::static_pointer_cast<ZKPTerms>(terms.copy());
    EXPECT_EQ(copy->dueDays(), 30);
    EXPECT_EQ(copy->discountPercent(), terms.discountPercent());
    EXPECT_EQ(copy->name(), "Net 30");
}
