#pragma once

#include "model/feed/ZKPTxnFeedEntity.h"

// A flat feed record of an estimate: its status ("Pending", "Accepted", "Closed" or "Rejected") and expiry
// day.
class ZKPEstimateFeedEntity : public ZKPTxnFeedEntity {
public:
    const OptionalString& status() const { return status_; }
    void setStatus(OptionalString v) { status_ = std::move(v); }
    const OptionalDate& expirationDate() const { return expirationDate_; }
    void setExpirationDate(OptionalDate v) { expirationDate_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString status_;
    OptionalDate expirationDate_;
};
