/*
 * Registers the sales receipt record's runtime class under ZKPTxnFeedEntity, without properties of
 * its own.
 */
#include "model/feed/ZKPSalesReceiptFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPSalesReceiptFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPSalesReceiptFeedEntity, ZKPTxnFeedEntity>::lazy(
        "ZKPSalesReceiptFeedEntity", [](base::ClassBuilder<ZKPSalesReceiptFeedEntity, ZKPTxnFeedEntity>&) {});
