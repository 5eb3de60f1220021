#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"
#include "base/Value.h"

// A link from one transaction (the source) to another transaction or one of its lines, as the link table
// of the cache holds it. Only the linked side travels: the link is written inside its source's body.
class ZKPTransactionLink : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    ZKPTransactionLink() = default;

    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString v) { internalId_ = std::move(v); }
    const OptionalString& sourceTxnId() const { return sourceTxnId_; }
    void setSourceTxnId(OptionalString v) { sourceTxnId_ = std::move(v); }
    const OptionalString& sourceTxnType() const { return sourceTxnType_; }
    void setSourceTxnType(OptionalString v) { sourceTxnType_ = std::move(v); }
    const OptionalString& linkedTxnId() const { return linkedTxnId_; }
    void setLinkedTxnId(OptionalString v) { linkedTxnId_ = std::move(v); }
    const OptionalString& linkedTxnType() const { return linkedTxnType_; }
    void setLinkedTxnType(OptionalString v) { linkedTxnType_ = std::move(v); }
    const OptionalString& linkedTxnLineId() const { return linkedTxnLineId_; }
    void setLinkedTxnLineId(OptionalString v) { linkedTxnLineId_ = std::move(v); }

    // "TxnId", "TxnType" and "TxnLineId" of the linked side, in that order, each left out when missing.
    void toV3Map(base::Dictionary& body) const;
    base::Dictionary toV3Dictionary() const;

    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString internalId_;
    OptionalString sourceTxnId_;
    OptionalString sourceTxnType_;
    OptionalString linkedTxnId_;
    OptionalString linkedTxnType_;
    OptionalString linkedTxnLineId_;
};
