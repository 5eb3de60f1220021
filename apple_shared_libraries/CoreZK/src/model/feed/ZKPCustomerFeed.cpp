/*
 * Runs the owned report for a customer and then takes over its merged feed and note counts, so the
 * getters keep answering from the last load without running the report again.
 */
#include "model/feed/ZKPCustomerFeed.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerFeed::runtimeClass =
    base::ClassBuilder<ZKPCustomerFeed>::lazy("ZKPCustomerFeed", [](auto&) {});

ZKPCustomerFeed::ZKPCustomerFeed() : customerFeedReport_(std::make_shared<ZKPCustomerFeedReport>()) {}

void ZKPCustomerFeed::loadFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs) {
    loadFeedForCustomer(customer, withJobs, true, true, true, nullptr);
}

void ZKPCustomerFeed::loadFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs,
                                          bool includeNotes, bool includeNoteCounts, bool includeReceipts,
                                          const OperationPtr& operation) {
    // The report is used without a null test, so one given to setCustomerFeedReport must not be
    // null. Generation has to come before the two reads below, which fetch its results.
    customerFeedReport_->generateForCustomer(customer, withJobs, includeNotes, includeNoteCounts,
                                             includeReceipts, operation);
    feed_ = customerFeedReport_->overallFeedForCustomer();
    noteCounts_ = customerFeedReport_->feedToNoteCountsDictionary();
}
