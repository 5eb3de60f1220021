#pragma once

#include <memory>
#include <string>

#include "sidelook/activity/v1/ZKWActivityFeedItem.h"

// An overdue invoice or bill.
class ZKWTransactionFeedItem : public ZKWActivityFeedItem {
public:
    static const base::Class& runtimeClass;

    ZKWTransactionFeedItem() = default;
    explicit ZKWTransactionFeedItem(const std::shared_ptr<VexoActivityItem>& record);
    std::string className() const override { return "ZKWTransactionFeedItem"; }

    bool isInvoice() const;
    bool isBill() const;
    // An invoice or bill whose first "title" element is "txn_overdue" in any case.
    bool isOverdueTransaction() const;
    // The first action text when overdue; "" otherwise.
    std::string getTransactionTitle() const;

    bool shouldShowInFeed() const override;
    ui::AttributedString attributedTitle() const override;
    ui::AttributedString attributedSubtitle() const override { return {}; }
    std::string actionString() const override;
    std::string getSmartLink() const override { return "sales"; }

private:
    ui::AttributedString attributedInvoiceTitle() const;
    ui::AttributedString attributedBillTitle() const;
    // "Name's payment of amount [for Invoice number] is overdue."
    ui::AttributedString overdueTitle(bool withNumber) const;
};
