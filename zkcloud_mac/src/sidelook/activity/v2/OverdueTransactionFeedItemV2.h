#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Decimal.h"
#include "sidelook/activity/v2/ActivityFeedItemV2.h"

class ActivityFeedV2OverdueTransactionDTO;

// One overdue invoice or bill of a v2 overdue group, dated by its due date.
class OverdueTransactionFeedItemV2 : public ActivityFeedItemV2 {
public:
    static const base::Class& runtimeClass;

    OverdueTransactionFeedItemV2() = default;
    OverdueTransactionFeedItemV2(std::shared_ptr<ActivityFeedV2OverdueTransactionDTO> record, std::int64_t type);
    std::string className() const override { return "OverdueTransactionFeedItemV2"; }

    // The transaction type and id, so that each overdue transaction is merged on its own.
    std::string key() const override;

    std::shared_ptr<ActivityFeedV2OverdueTransactionDTO> overdueDTO() const;
    std::string txnType() const;
    std::int64_t txnId() const;
    std::string userName() const;
    std::int64_t nameId() const;
    std::string txnNumber() const;
    // The exact amount of the record.
    base::Decimal txnAmount() const;

    // The customer's page; empty without a positive name id.
    std::string getUserLink() const;
    // The transaction's page; empty without a positive name id.
    std::string getDeepLink() const override;

protected:
    // "<name>'s payment of <amount> for Invoice <number> is overdue.", the name and the number as links;
    // without a number the "for" part is left out.
    ui::AttributedString overdueTitle() const;
};
