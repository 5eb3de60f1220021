#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sidelook/activity/FeedItem.h"

class DTXFeedDTO;

// The feed's one row of bank transactions waiting for review. It shares the empty key with every other
// such row, so that the merge finds the row it replaces; a new row replaces it when the count differs or
// when it was made on an earlier day.
class DTXAccountReconciliationFeedItem : public FeedItem {
public:
    static const base::Class& runtimeClass;

    // For reading back from the archive: records nothing.
    DTXAccountReconciliationFeedItem() = default;
    // Dated now; the moment is also stored as the company's latest banking activity.
    explicit DTXAccountReconciliationFeedItem(std::shared_ptr<DTXFeedDTO> record);
    std::string className() const override { return "DTXAccountReconciliationFeedItem"; }

    // The record's count of transactions to review; 0 without a record.
    std::int64_t getNumberOfTxns() const;
    // Not dismissed and at least one transaction to review.
    bool shouldShowInFeed() const override;
    // "Zelkara has N bank transaction(s) that need(s) attention."
    ui::AttributedString attributedTitle() const override;
    std::string actionString() const override;
    // Another bank-transactions row with the same count, while this row was made today.
    bool isEqual(const base::Object& other) const override;
    std::string getDeepLink() const;
    void performClickAction(std::optional<base::Error>& error) override;
};
