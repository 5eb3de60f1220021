#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"
#include "model/feed/ZKPFeedSearchList.h"
#include "model/feed/ZKPTxnFeedNode.h"

// The sales forms that want the user's action soon: unpaid invoices due or overdue and pending estimates
// expired or about to, as copies of the offered nodes marked with their due status. todayTxns holds what is
// due, overdue, expired or expiring today; upcomingTxns everything later; upcomingTxnsIn14days the part of
// upcomingTxns within about two weeks. Every list keeps its own search cache (ZKPFeedSearchList); every
// filing drops the cached results.
class ZKPNeedsAttentionFeed : public base::Object {
public:
    using Node = ZKPTxnFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // An invoice with a positive balance: due today or overdue (status 1) into todayTxns, due later
    // (status 2) into upcomingTxns and, within the next 13 days, into upcomingTxnsIn14days.
    void addInvoiceNodeIfAppropriate(const std::shared_ptr<Node>& node);
    // A "Pending" estimate with an expiry day, counted in whole days from today's day (the local day of
    // `startOfToday`, seconds since 1970): expired (status 3) or expiring today (status 4) into todayTxns;
    // later (status 4) into upcomingTxns and, up to 14 days ahead, into upcomingTxnsIn14days.
    void addEstimateNodeIfAppropriate(const std::shared_ptr<Node>& node, double startOfToday);
    // Orders the lists by expirationDateOrDueDate, keeping the order of equal dates and putting entries
    // without a date last: todayTxns latest first, the upcoming lists soonest first.
    void sort();

    ListPtr todayTxnsFilteredBy(std::string_view filter) { return todayTxns_.filteredBy(filter); }
    ListPtr upcomingTxnsFilteredBy(std::string_view filter) { return upcomingTxns_.filteredBy(filter); }
    ListPtr upcomingTxnsIn14DaysFilteredBy(std::string_view filter) {
        return upcomingTxnsIn14days_.filteredBy(filter);
    }

    // Empties the lists and drops the cached results.
    void clearData();
    // Sets every last search result to none; the last search texts stay.
    void clearCaches();

    // todayTxns and upcomingTxns (the 14-day list lies inside upcomingTxns).
    std::uint64_t totalTxns() const { return todayTxns_.size() + upcomingTxns_.size(); }
    std::uint64_t totalTodayTxns() const { return todayTxns_.size(); }
    std::uint64_t totalUpcomingTxnIn14Days() const { return upcomingTxnsIn14days_.size(); }

    ListPtr todayTxns() const { return todayTxns_.list(); }
    void setTodayTxns(NodeList nodes);
    const std::optional<std::string>& lastFilterStringToday() const { return todayTxns_.lastFilterString(); }
    void setLastFilterStringToday(std::optional<std::string> text) {
        todayTxns_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredTodayTxnsResults() const { return todayTxns_.lastFilteredResults(); }
    void setLastFilteredTodayTxnsResults(ListPtr results) {
        todayTxns_.setLastFilteredResults(std::move(results));
    }
    ListPtr upcomingTxns() const { return upcomingTxns_.list(); }
    void setUpcomingTxns(NodeList nodes);
    const std::optional<std::string>& lastFilterStringUpcoming() const {
        return upcomingTxns_.lastFilterString();
    }
    void setLastFilterStringUpcoming(std::optional<std::string> text) {
        upcomingTxns_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredUpcomingTxnsResults() const { return upcomingTxns_.lastFilteredResults(); }
    void setLastFilteredUpcomingTxnsResults(ListPtr results) {
        upcomingTxns_.setLastFilteredResults(std::move(results));
    }
    ListPtr upcomingTxnsIn14days() const { return upcomingTxnsIn14days_.list(); }
    void setUpcomingTxnsIn14days(NodeList nodes);
    const std::optional<std::string>& lastFilterStringUpcoming14days() const {
        return upcomingTxnsIn14days_.lastFilterString();
    }
    void setLastFilterStringUpcoming14days(std::optional<std::string> text) {
        upcomingTxnsIn14days_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredUpcomingIn14daysTxnResults() const {
        return upcomingTxnsIn14days_.lastFilteredResults();
    }
    void setLastFilteredUpcomingIn14daysTxnResults(ListPtr results) {
        upcomingTxnsIn14days_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    List todayTxns_;
    List upcomingTxns_;
    List upcomingTxnsIn14days_;
};
