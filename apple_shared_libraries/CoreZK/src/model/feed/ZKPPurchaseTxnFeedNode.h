#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/feed/ZKPTxnFeedNode.h"

// A transaction entry for a purchase with its line count and the account of its single line. It has no
// behaviour of its own; the feed reports put the same facts into `category` of plain transaction nodes.
class ZKPPurchaseTxnFeedNode : public ZKPTxnFeedNode {
public:
    ZKPPurchaseTxnFeedNode() = default;

    std::int32_t numberOfSplits() const { return numberOfSplits_; }
    void setNumberOfSplits(std::int32_t v) { numberOfSplits_ = v; }
    const OptionalString& accountId() const { return accountId_; }
    void setAccountId(OptionalString v) { accountId_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::int32_t numberOfSplits_ = 0;
    OptionalString accountId_;
};
