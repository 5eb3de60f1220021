/*
 * Writes the linked side of a transaction link as V3 key-value pairs and registers the link's
 * fields as named properties of its runtime class. toV3Dictionary runs toV3Map over an empty
 * dictionary, so a body of its own and a link written into a dictionary the caller supplies get
 * the same keys by the same rules.
 */
#include "model/accounting/ZKPTransactionLink.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

const base::Class& ZKPTransactionLink::runtimeClass = base::ClassBuilder<ZKPTransactionLink>::lazy(
    "ZKPTransactionLink", [](base::ClassBuilder<ZKPTransactionLink>& c) {
        c.property("internalId", &ZKPTransactionLink::internalId_)
            .property("sourceTxnId", &ZKPTransactionLink::sourceTxnId_)
            .property("sourceTxnType", &ZKPTransactionLink::sourceTxnType_)
            .property("linkedTxnId", &ZKPTransactionLink::linkedTxnId_)
            .property("linkedTxnType", &ZKPTransactionLink::linkedTxnType_)
            .property("linkedTxnLineId", &ZKPTransactionLink::linkedTxnLineId_);
    });

void ZKPTransactionLink::toV3Map(base::Dictionary& body) const {
    // The pairs go into the caller's dictionary. The source's id and type and the link's
    // internalId are not among them, so a link cannot be rebuilt in full from its body.
    setJSONKeyValuePairs(body, {{ZKP_V3_LINKED_TXN_ID, zkpBodyValue(linkedTxnId_)},
                                {ZKP_V3_LINKED_TXN_TYPE, zkpBodyValue(linkedTxnType_)},
                                {ZKP_V3_LINKED_TXN_LINE_ID, zkpBodyValue(linkedTxnLineId_)}});
}

base::Dictionary ZKPTransactionLink::toV3Dictionary() const {
    base::Dictionary body;
    toV3Map(body);
    return body;
}

std::string ZKPTransactionLink::description() const {
    return base::format("[#ZKPTransactionLink: internalId=%@, sourceTxnId=%@, sourceTxnType=%@, linkedTxnId=%@, "
                        "linkedTxnType=%@, linkedTxnLineId=%@]",
                        internalId_, sourceTxnId_, sourceTxnType_, linkedTxnId_, linkedTxnType_, linkedTxnLineId_);
}
