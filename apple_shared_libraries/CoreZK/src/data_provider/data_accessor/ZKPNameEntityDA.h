#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

class ZKPDTXLinkedTransactionRef;

// The common base of the accessors whose rows are name entities: customers with their jobs, and vendors.
class ZKPNameEntityDA : public ZKPDataAccessor {
public:
    using TxnRefList = std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>;

    std::string className() const override { return "ZKPNameEntityDA"; }

    // Fills namedEntity of each reference, in place, with the customer or vendor named on the referenced
    // book transaction (sequence number 0) or on its line (the line's number) as the cached transaction
    // tables hold it. References are resolved in groups of one type and kind; whole transactions take one
    // query per 200 references, lines one per reference. A line that gets no name entity is then resolved
    // as its whole transaction. Types without a lookup, other name types ("Employee") and failed queries
    // leave references alone; a name entity the cache does not hold is stored as none. Runs on the calling
    // thread's connection; the references must not be used elsewhere meanwhile (the sequence number of a
    // line is briefly 0 during its second chance).
    static void getNameEntitiesFromTransactions(const TxnRefList& references);
};
