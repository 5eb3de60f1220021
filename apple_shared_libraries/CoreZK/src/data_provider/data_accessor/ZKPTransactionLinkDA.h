#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/Object.h"

class ZKPTransaction;
class ZKPTransactionLink;

// The cached links between transactions, as the transaction model asks them. The data layer installs its
// implementation with setAccessor; until one is installed accessor() answers null and no transaction has
// stored links.
class ZKPTransactionLinkDA : public base::Object {
public:
    static std::shared_ptr<ZKPTransactionLinkDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPTransactionLinkDA> accessor);

    // The stored links whose source is of the V3 entity type and id, in storage order.
    virtual std::vector<std::shared_ptr<ZKPTransactionLink>> linksForSource(
        std::string_view sourceTxnType, std::string_view sourceTxnId) const = 0;

    // The links whose source is the transaction (its V3 entity type and internal id); empty for no
    // transaction or one without an id or with a blank one.
    std::vector<std::shared_ptr<ZKPTransactionLink>> getAllLinksForTransaction(
        const ZKPTransaction* txn) const;
};
