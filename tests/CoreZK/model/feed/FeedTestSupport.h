#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Decimal.h"
#include "base/Locale.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/feed/ZKPTxnFeedNode.h"
#include "utilities/ZKPFormatterFactory.h"

namespace feedtest {

inline base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Today's day (12:00 UTC) moved by whole days.
inline base::Date heldDay(std::int64_t daysFromToday) {
    return dateByAddingDaysUTC(sameDayNoonUTC(base::Clock::now()), daysFromToday);
}

// The local moment of today's day moved by whole days, at the hour and minute.
inline base::Date localMoment(std::int64_t daysFromToday, std::int64_t hour, std::int64_t minute) {
    const base::Calendar& calendar = sharedCurrentCalendar();
    const base::DateComponents today = calendar.components(base::Clock::now());
    return *calendar.dateFromComponents({.year = today.year,
                                         .month = today.month,
                                         .day = *today.day + daysFromToday,
                                         .hour = hour,
                                         .minute = minute});
}

inline std::shared_ptr<ZKPTxnFeedNode> txnNode(const char* type,
                                               std::optional<base::Decimal> balance = std::nullopt,
                                               std::optional<base::Date> due = std::nullopt) {
    auto node = std::make_shared<ZKPTxnFeedNode>();
    node->setTxnType(std::string(type));
    node->setBalance(std::move(balance));
    node->setDueDate(due);
    return node;
}

// English texts and amounts, on a virtual clock; the zone is the process's own, so that runs under other
// zones check the day arithmetic there.
class FeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        ZKPFormatterFactory::resetFormatters();
    }
    void TearDown() override {
        ZKPFormatterFactory::resetFormatters();
        base::Locale::setCurrentForTesting(std::nullopt);
    }

    base::Clock::VirtualScope clock_{base::Date(1700000000.0)};  // 2023-11-14 22:13:20 UTC
};

}  // namespace feedtest
