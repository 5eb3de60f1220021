#pragma once

#include <cstdint>

#include "model/feed/ZKPTxnFeedEntity.h"

// A flat feed record of an invoice: due day, balance and days past the due date (0 until set; it computes
// nothing).
class ZKPInvoiceFeedEntity : public ZKPTxnFeedEntity {
public:
    const OptionalDate& dueDate() const { return dueDate_; }
    void setDueDate(OptionalDate v) { dueDate_ = std::move(v); }
    const OptionalDecimal& balance() const { return balance_; }
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    std::int32_t numDaysDue() const { return numDaysDue_; }
    void setNumDaysDue(std::int32_t v) { numDaysDue_ = v; }

    static const base::Class& runtimeClass;

private:
    OptionalDate dueDate_;
    OptionalDecimal balance_;
    std::int32_t numDaysDue_ = 0;
};
