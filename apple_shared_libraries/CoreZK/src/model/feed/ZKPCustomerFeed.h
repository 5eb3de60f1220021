#pragma once

#include <memory>
#include <string>

#include "base/Class.h"
#include "base/Object.h"
#include "reports/ZKPCustomerFeedReport.h"

class ZKPCustomer;

// One customer's activity for a screen: runs its customer feed report and keeps the merged feed and the
// note counts of the last load (none before the first). The sub-feeds stay reachable through the report.
// A load runs on the caller's thread; a caller that must not block runs it in a background operation and
// passes that operation, so that a cancel stops the report (the facade then takes what the report holds).
class ZKPCustomerFeed : public base::Object {
public:
    using ListPtr = ZKPCustomerFeedReport::ListPtr;
    using NoteCounts = ZKPCustomerFeedReport::NoteCounts;
    using OperationPtr = ZKPCustomerFeedReport::OperationPtr;

    ZKPCustomerFeed();

    std::string className() const override { return "ZKPCustomerFeed"; }
    static const base::Class& runtimeClass;

    // Notes, note counts and receipts included; jobs only when asked.
    void loadFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs = false);
    void loadFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs, bool includeNotes,
                             bool includeNoteCounts, bool includeReceipts,
                             const OperationPtr& operation = nullptr);

    const std::shared_ptr<ZKPCustomerFeedReport>& customerFeedReport() const { return customerFeedReport_; }
    void setCustomerFeedReport(std::shared_ptr<ZKPCustomerFeedReport> v) {
        customerFeedReport_ = std::move(v);
    }
    const ListPtr& feed() const { return feed_; }
    void setFeed(ListPtr v) { feed_ = std::move(v); }
    const std::shared_ptr<NoteCounts>& feedToNoteCountsDictionary() const { return noteCounts_; }
    void setFeedToNoteCountsDictionary(std::shared_ptr<NoteCounts> v) { noteCounts_ = std::move(v); }

private:
    std::shared_ptr<ZKPCustomerFeedReport> customerFeedReport_;
    ListPtr feed_;
    std::shared_ptr<NoteCounts> noteCounts_;
};
