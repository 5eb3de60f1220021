#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

class ZKPContact;

// One row of a name-entity lookup: the transaction, and the type and id of the customer or vendor named on
// it (or on one of its lines). The selected columns fill transactionId, listEntityType and listEntityId in
// that order.
class ZKPTxnNameEntityTuple : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    std::string className() const override { return "ZKPTxnNameEntityTuple"; }
    // "[transactionId=%@; listEntityType=%@; listEntityId=%@]"
    std::string description() const override;

    const OptionalString& transactionId() const { return transactionId_; }
    void setTransactionId(OptionalString v) { transactionId_ = std::move(v); }
    const OptionalString& listEntityType() const { return listEntityType_; }
    void setListEntityType(OptionalString v) { listEntityType_ = std::move(v); }
    const OptionalString& listEntityId() const { return listEntityId_; }
    void setListEntityId(OptionalString v) { listEntityId_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& contact() const { return contact_; }
    void setContact(std::shared_ptr<ZKPContact> v) { contact_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString transactionId_;
    OptionalString listEntityType_;
    OptionalString listEntityId_;
    std::shared_ptr<ZKPContact> contact_;
};
