/*
 * Files unpaid invoices and pending estimates as marked copies into a today list, an upcoming list
 * and a near-term part of the latter. Filing appends without looking at dates, so sort() belongs
 * after the last filing when date order matters. Whatever changes a list ends in clearCaches(),
 * since a kept search result would still show the old content.
 */
#include "model/feed/ZKPNeedsAttentionFeed.h"

#include <algorithm>
#include <cmath>

#include "base/ClassBuilder.h"
#include "base/Decimal.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

const base::Class& ZKPNeedsAttentionFeed::runtimeClass = base::ClassBuilder<ZKPNeedsAttentionFeed>::lazy(
    "ZKPNeedsAttentionFeed", [](base::ClassBuilder<ZKPNeedsAttentionFeed>&) {});

namespace {

// An invoice is in the two-week window up to 13 days ahead, an estimate up to 14.
constexpr std::int32_t kInvoiceWindowDays = 13;
constexpr std::int64_t kEstimateWindowDays = 14;

// The day number of a held day (12:00 UTC): its UTC day since 1970.
std::int64_t dayNumber(base::Date day) {
    // floor keeps days before 1970 apart: noon on 31 December 1969 is -0.5 and gives -1, where a
    // bare cast would give 0, the number of 1 January 1970.
    return static_cast<std::int64_t>(std::floor(day.timeIntervalSince1970() / 86400.0));
}

// The marks go on a copy, so the offered node keeps its own due status.
std::shared_ptr<ZKPTxnFeedNode> attentionCopy(const ZKPTxnFeedNode& node, std::int32_t dueStatus) {
    auto copy = std::make_shared<ZKPTxnFeedNode>();
    copy->shallowCopyTxnFieldsFrom(node);
    copy->setUseExpirationOrDueDate(true);
    copy->setDueStatus(dueStatus);
    return copy;
}

}  // namespace

void ZKPNeedsAttentionFeed::addInvoiceNodeIfAppropriate(const std::shared_ptr<Node>& node) {
    // An absent, zero or negative balance leaves the lists and caches untouched.
    if (!node->balance() || !(*node->balance() > base::Decimal())) return;
    const std::int32_t daysDue = node->numDaysDue();
    if (daysDue < 0) {
        auto copy = attentionCopy(*node, 2);
        // Days due are negative before the due date: -13 enters both lists, -14 only upcomingTxns.
        // Both lists share one copy, and this append comes first because the move below empties
        // the pointer.
        if (daysDue >= -kInvoiceWindowDays) upcomingTxnsIn14days_.append(copy);
        upcomingTxns_.append(std::move(copy));
    } else {
        todayTxns_.append(attentionCopy(*node, 1));
    }
    clearCaches();
}

void ZKPNeedsAttentionFeed::addEstimateNodeIfAppropriate(const std::shared_ptr<Node>& node,
                                                         double startOfToday) {
    if (!node->expirationDate() || node->status() != "Pending") return;
    // Whole days between day values: the expiry day and today's day.
    const std::int64_t expiry = dayNumber(sameDayNoonUTCWithUTC(*node->expirationDate()));
    // Both days are brought to noon UTC before counting, so the time of day cannot shift the
    // difference.
    const std::int64_t today = dayNumber(sameDayNoonUTC(base::Date(startOfToday)));
    if (expiry < today) {
        todayTxns_.append(attentionCopy(*node, 3));
    } else if (expiry == today) {
        todayTxns_.append(attentionCopy(*node, 4));
    } else {
        auto copy = attentionCopy(*node, 4);
        // With today as day 20000, an expiry on day 20014 enters both lists and one on 20015 only
        // upcomingTxns.
        if (expiry - today <= kEstimateWindowDays) upcomingTxnsIn14days_.append(copy);
        upcomingTxns_.append(std::move(copy));
    }
    clearCaches();
}

void ZKPNeedsAttentionFeed::sort() {
    const auto sorted = [](const List& list, bool latestFirst) {
        NodeList nodes = *list.list();
        std::stable_sort(nodes.begin(), nodes.end(), [latestFirst](const auto& a, const auto& b) {
            const auto da = a->expirationDateOrDueDate();
            const auto db = b->expirationDateOrDueDate();
            // Two entries without a date compare as equal, which keeps the ordering valid for
            // stable_sort and leaves them in filing order.
            if (!da || !db) return da.has_value() && !db.has_value();
            return latestFirst ? *da > *db : *da < *db;
        });
        return nodes;
    };
    todayTxns_.setList(sorted(todayTxns_, true));
    upcomingTxns_.setList(sorted(upcomingTxns_, false));
    upcomingTxnsIn14days_.setList(sorted(upcomingTxnsIn14days_, false));
    clearCaches();
}

void ZKPNeedsAttentionFeed::clearCaches() {
    todayTxns_.dropResult();
    upcomingTxns_.dropResult();
    upcomingTxnsIn14days_.dropResult();
}

void ZKPNeedsAttentionFeed::clearData() {
    todayTxns_.removeAll();
    upcomingTxns_.removeAll();
    upcomingTxnsIn14days_.removeAll();
    clearCaches();
}

void ZKPNeedsAttentionFeed::setTodayTxns(NodeList nodes) {
    todayTxns_.setList(std::move(nodes));
    clearCaches();
}

// The 14-day list stays as it is, so a caller replacing this one must keep the two in step.
void ZKPNeedsAttentionFeed::setUpcomingTxns(NodeList nodes) {
    upcomingTxns_.setList(std::move(nodes));
    clearCaches();
}

void ZKPNeedsAttentionFeed::setUpcomingTxnsIn14days(NodeList nodes) {
    upcomingTxnsIn14days_.setList(std::move(nodes));
    clearCaches();
}
