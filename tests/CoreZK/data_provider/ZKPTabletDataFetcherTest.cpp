/*
 * Checks what the tablet fetcher asks the server for during a refresh, and that two fetcher
 * classes can be created by name. The refresh test fixes a virtual clock, runs a refresh to its
 * end and turns the reads found in the request body into short text lines that are easy to
 * compare. The order matters: the first refresh runs before any update times are set and so sends
 * date windows, while the times stored afterwards make the second one ask for changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2FetcherTestSupport.h"
#include "base/Class.h"
#include "base/Clock.h"
#include "data_provider/ZKPTabletDataFetcher.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

namespace {

constexpr double kDay = 86400;

class TabletDataFetcherTest : public v2test::V2FetcherTest {
protected:
    // The reads of one tablet refresh: type, status, from, to and page size of each.
    std::vector<std::string> refreshReads() {
        // Wait for the end before looking at the bodies, because the request must have gone out
        // first. One refresh has to put its reads into exactly one request.
        ZKPTabletDataFetcher::dataFetcher()->refreshLocalCache(delegate);
        waitForEnd();
        const auto bodies = bodiesTo(opsPath());
        EXPECT_EQ(bodies.size(), 1u);
        std::vector<std::string> out;
        // Without a body an empty string is parsed, so the count check above reports the failure
        // and back() is not called on an empty vector.
        for (const auto& read : blocks(bodies.empty() ? std::string() : bodies.back(), "zkReadOperation")) {
            std::string line = attribute(read, "type").value_or("?");
            const auto filter = elements(read, "transactionFilter");
            // A read with a filter becomes, for example, "invoice [open <from> <to>] 300". A
            // missing attribute shows as "-", and a read without a filter has no brackets.
            if (!filter.empty())
                line += " [" + attribute(filter[0], "status").value_or("-") + " " +
                        attribute(filter[0], "dateFrom").value_or("-") + " " +
                        attribute(filter[0], "dateTo").value_or("-") + "]";
            const auto paging = elements(read, "pagingInfo");
            if (!paging.empty()) line += " " + attribute(paging[0], "size").value_or("?");
            out.push_back(line);
        }
        return out;
    }
    // Formats a day offset the way the requests do, so windows compare as text. Counting from noon
    // UTC in steps of 86400 seconds keeps the time at 12:00. From 2023-11-14, -90 gives 2023-08-16
    // and 90 gives 2024-02-12.
    static std::string day(base::Date today, int days) {
        return rfc3339ZuluDateStringWithMilliseconds(today.addingTimeInterval(days * kDay));
    }
};

TEST_F(TabletDataFetcherTest, TheFirstRefreshReadsWindowsAroundTodaysDayAndLaterOnesReadChanges) {
    // Late evening UTC: east of Greenwich it is already tomorrow, far west still earlier today.
    base::Clock::VirtualScope clock(base::Date(1700000000));
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    ASSERT_TRUE(rfc3339ZuluDateStringWithMilliseconds(today).ends_with("T12:00:00.000Z"));
    const std::vector<std::string> lists = {
        "companyPreferences", "taxcode",        "job",      "sales_tax", "term",
        "customer_msg",       "template",       "customer", "item",      "item_group_component",
        "discount",           "payment_method", "note"};
    // The 13 lists come first and the five transaction reads after them, so index 13 separates the
    // two groups in the comparisons below.
    std::vector<std::string> first = lists;
    for (std::string read : {"invoice [open " + day(today, -366) + " " + day(today, 366) + "] 300",
                             "invoice [paid " + day(today, -90) + " " + day(today, 90) + "] 100",
                             "sales_receipt [- " + day(today, -90) + " " + day(today, 90) + "] 100",
                             "estimate [- " + day(today, -90) + " " + day(today, 90) + "] 100",
                             "payment [- " + day(today, -90) + " " + day(today, 90) + "] 100"})
        first.push_back(read);
    // Notes have no fetch parameters: their read takes the generator's default page size.
    auto reads = refreshReads();
    for (auto& read : reads)
        if (read.starts_with("note")) read = "note";
    std::vector<std::string> named;
    // List reads are compared by type alone: the text before the first space, or the whole line
    // when there is none, as for "note".
    for (const auto& read : reads)
        named.push_back(read.substr(0, read.find(' ') == std::string::npos ? read.size() : read.find(' ')));
    EXPECT_EQ(std::vector<std::string>(named.begin(), named.begin() + 13), lists);
    EXPECT_EQ(std::vector<std::string>(reads.begin() + 13, reads.end()),
              std::vector<std::string>(first.begin() + 13, first.end()));

    // Four types cover five reads, because the open and the paid invoice reads share the type
    // "invoice".
    for (const char* type : {"invoice", "sales_receipt", "estimate", "payment"})
        ASSERT_TRUE(provider()->setLastUpdateTimeFor(std::string(type), base::Date(1690000000),
                                                     base::Date(1690000000)));
    delegate = std::make_shared<v2test::RecordingDelegate>();
    ZKPTabletDataFetcher::dataFetcher()->refreshLocalCache(delegate);
    waitForEnd();
    // The last body belongs to the second refresh. It must again hold 13 lists plus 5 transaction
    // reads, 18 in total.
    const auto later = blocks(bodiesTo(opsPath()).back(), "zkReadOperation");
    ASSERT_EQ(later.size(), 18u);
    std::vector<std::string> filters;
    for (std::size_t i = 13; i < later.size(); ++i) {
        const auto filter = elements(later[i], "transactionFilter");
        std::string line = attribute(later[i], "type").value_or("?") + " ";
        // "none" means the filter element is absent, while "[-]" means it is there without a
        // status; the expected list relies on this difference.
        if (filter.empty())
            line += "none";
        else
            line += "[" + attribute(filter[0], "status").value_or("-") +
                    (attribute(filter[0], "dateFrom") ? " from" : "") +
                    (attribute(filter[0], "dateTo") ? " to" : "") + "]";
        filters.push_back(line);
        EXPECT_TRUE(attribute(later[i], "updatedSince")) << later[i];
    }
    // Estimates and payments read before still send their filter element, empty.
    EXPECT_EQ(filters, (std::vector<std::string>{"invoice [open]", "invoice [paid]", "sales_receipt none",
                                                 "estimate [-]", "payment [-]"}));
}

}  // namespace

namespace {

TEST(TabletAndDemoFetcherClassTest, TheDataManagerFindsThemByNameAsV2Fetchers) {
    for (const char* name : {"ZKPTabletDataFetcher", "ZKPDemoDataFetcher"}) {
        SCOPED_TRACE(name);
        const base::Class* cls = base::Class::named(name);
        ASSERT_TRUE(cls);
        // An instance made by name has to be castable to the V2 base class, otherwise the cast
        // gives null and the test stops here.
        auto made = std::dynamic_pointer_cast<ZKPDataFetcher>(cls->makeInstance());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), name);
        EXPECT_EQ(made->uniqueId().size(), 32u);
    }
}

}  // namespace
