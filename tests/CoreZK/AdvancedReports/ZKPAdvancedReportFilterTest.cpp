/*
 * Pins how report filters compare, move their dates, describe themselves and copy. The filter()
 * helper builds each mutable filter from optional parts, leaving a date unset when none is given.
 * The parameterised tests run once per time zone, so a result that leaned on the local day would
 * fail in at least one of them. The copy test stands apart and uses a subclass with a field of its
 * own to check that the class and its data survive both kinds of copy.
 */
#include "AdvancedReports/ZKPAdvancedReportFilter.h"

#include <gtest/gtest.h>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"

namespace {

// The three instants are whole days apart: March 1 is four days before March 5 and one day after
// February 29, since 2024 is a leap year. Noon leaves room to shift by 11 hours either way within
// the same UTC day.
constexpr double kMarch5Noon = 1709640000;  // 2024-03-05 12:00 UTC
constexpr double kMarch1Noon = 1709294400;
constexpr double kFeb29Noon = 1709208000;

std::shared_ptr<ZKPMutableAdvancedReportFilter> filter(std::optional<double> start, std::optional<double> end,
                                                       std::optional<std::string> term) {
    auto f = std::make_shared<ZKPMutableAdvancedReportFilter>();
    if (start) f->setStartDateInclusive(base::Date(*start));
    if (end) f->setEndDateInclusive(base::Date(*end));
    f->setSearchTerm(std::move(term));
    return f;
}

// The days are read from their UTC day whatever the zone: the zones at both ends of the range.
class ZKPAdvancedReportFilterTest : public ::testing::TestWithParam<const char*> {
protected:
    // Zone and locale are settings shared by the whole process, so TearDown has to clear both or
    // later tests would inherit them. The en_US locale fixes the month/day/year order that the
    // description test compares.
    void SetUp() override {
        base::TimeZone::setSystemTimeZoneForTesting(*base::TimeZone::withIdentifier(GetParam()));
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
    }
    void TearDown() override {
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
    }
};

// In the first row the start moves to 23:00 UTC on March 1 and the end to 01:00 UTC on March 5, so
// the UTC days are unchanged. In Kiritimati, 14 hours ahead, the two ends fall on March 6 and
// March 5 local time, so comparing local days would wrongly give false.
TEST_P(ZKPAdvancedReportFilterTest, EqualityComparesTermsExactlyAndDatesByTheirDay) {
    const auto none = std::optional<double>();
    const struct {
        std::optional<double> start1, end1;
        std::optional<std::string> term1;
        std::optional<double> start2, end2;
        std::optional<std::string> term2;
        bool equal;
    } cases[] = {
        {kMarch1Noon, kMarch5Noon, "a", kMarch1Noon + 3600 * 11, kMarch5Noon - 3600 * 11, "a", true},
        {kMarch1Noon, kMarch5Noon, "a", kMarch1Noon, kMarch5Noon + 86400, "a", false},
        {kMarch1Noon, none, "a", none, none, "a", false},
        {none, none, std::nullopt, none, none, "", true},
        {none, none, "Acme", none, none, "acme", false},
        {none, none, " Acme\t", none, none, "Acme", false},
    };
    for (const auto& c : cases) {
        auto a = filter(c.start1, c.end1, c.term1);
        auto b = filter(c.start2, c.end2, c.term2);
        EXPECT_EQ(a->isEqual(*b), c.equal) << a->description() << " / " << b->description();
        // Equality has to be symmetric, so each pair is also compared the other way round.
        EXPECT_EQ(b->isEqual(*a), c.equal);
    }
}

// Here surrounding blanks and tabs are ignored, unlike in isEqual, where " Acme\t" and "Acme"
// differ. Case still counts, and an absent term is not the same as an empty one.
TEST_P(ZKPAdvancedReportFilterTest, SameSearchTermTrimsBlanksAndTabs) {
    const struct {
        std::optional<std::string> a, b;
        bool same;
    } cases[] = {
        {std::nullopt, std::nullopt, true}, {std::nullopt, "", false},   {"", std::nullopt, false},
        {" Acme\t", "Acme", true},          {"Acme", "acme", false},     {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter({}, {}, c.a)->filterHasSameSearchTerm(*filter({}, {}, c.b)), c.same)
            << c.a.value_or("<none>") << "|" << c.b.value_or("<none>");
    // A filter without term equals one with the empty term, though their terms are not the same.
    EXPECT_TRUE(filter({}, {}, std::nullopt)->isEqual(*filter({}, {}, "")));
    EXPECT_FALSE(filter({}, {}, std::nullopt)->filterHasSameSearchTerm(*filter({}, {}, "")));
}

TEST_P(ZKPAdvancedReportFilterTest, DaysMoveInTheUTCCalendarAndAreWrittenFromTheirUTCDay) {
    auto f = filter(kMarch1Noon, {}, "inv");
    // An exclusive end is stored as the day before: March 1 becomes February 29, and
    // exclusiveEndDate() adds the day back. The end now lies before the start, and the filter
    // accepts that and prints both as they are.
    f->setEndDateExclusive(base::Date(kMarch1Noon));
    EXPECT_EQ(f->endDateInclusive(), base::Date(kFeb29Noon));
    EXPECT_EQ(f->exclusiveEndDate(), base::Date(kMarch1Noon));
    EXPECT_EQ(f->description(), "date: 3/1/24-2/29/24 term : inv");
    EXPECT_EQ(filter({}, {}, "inv")->description(), "term : inv");
    EXPECT_FALSE(filter({}, {}, "inv")->exclusiveEndDate());
}

// Kiritimati is 14 hours ahead of UTC. The sign in Etc names is inverted, so Etc/GMT+12 is 12
// hours behind.
INSTANTIATE_TEST_SUITE_P(Zones, ZKPAdvancedReportFilterTest,
                         ::testing::Values("Pacific/Kiritimati", "Etc/GMT+12", "UTC"));

class FamilyFilter : public ZKPMutableAdvancedReportFilter {
public:
    std::string className() const override { return "FamilyFilter"; }
    int extra = 0;

protected:
    // The copy is made in two steps: newInstance() picks the class, then internalCopyWithZone()
    // fills it. The static cast below relies on this override returning a FamilyFilter.
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override { return std::make_shared<FamilyFilter>(); }
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override {
        // The own field is set before the call to the base, because the instance is moved away
        // there.
        std::static_pointer_cast<FamilyFilter>(instance)->extra = extra;
        return ZKPMutableAdvancedReportFilter::internalCopyWithZone(std::move(instance));
    }
};

TEST(ZKPAdvancedReportFilterCopyTest, CopiesAreOfTheReceiversClassAndCarryItsFields) {
    FamilyFilter family;
    family.extra = 7;
    family.setSearchTerm("x");
    family.setStartDateInclusive(base::Date(kMarch1Noon));
    for (const auto& object : {family.copy(), family.mutableCopy()}) {
        auto copy = std::dynamic_pointer_cast<FamilyFilter>(object);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->extra, 7);
        EXPECT_EQ(copy->searchTerm(), "x");
        EXPECT_EQ(copy->startDateInclusive(), base::Date(kMarch1Noon));
        EXPECT_TRUE(copy->isEqual(family));
    }
    // Even the plain copy() of a mutable filter gives a mutable one.
    auto plain = std::dynamic_pointer_cast<ZKPMutableAdvancedReportFilter>(ZKPMutableAdvancedReportFilter().copy());
    EXPECT_NE(plain, nullptr);
}

}  // namespace
