#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/feed/ZKPNotesFeed.h"
#include "reports/ZKPReport.h"

class ZKPCustomer;

// Every expense (purchase) of the company as an expense note with its receipt, most recently updated first,
// searchable. Regenerates on changes of purchases.
class ZKPExpenseFeedReport : public ZKPReport {
public:
    using ListPtr = ZKPNotesFeed::ListPtr;

    ZKPExpenseFeedReport() : ZKPReport(true) {}

    std::string className() const override { return "ZKPExpenseFeedReport"; }
    static const base::Class& runtimeClass;

    void generate() override;
    // Generates first when nothing was generated yet.
    ListPtr customerExpensesFilteredBy(std::string_view filter);
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    // Given to every node.
    const std::shared_ptr<ZKPCustomer>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomer> v) { customer_ = std::move(v); }
    // None until the first generation.
    const std::shared_ptr<ZKPNotesFeed>& notesFeed() const { return notesFeed_; }
    void setNotesFeed(std::shared_ptr<ZKPNotesFeed> v) { notesFeed_ = std::move(v); }

private:
    std::shared_ptr<ZKPCustomer> customer_;
    std::shared_ptr<ZKPNotesFeed> notesFeed_;
};
