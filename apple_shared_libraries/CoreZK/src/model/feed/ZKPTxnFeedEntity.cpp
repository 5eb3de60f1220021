#include "model/feed/ZKPTxnFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPTxnFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPTxnFeedEntity, ZKPFeedEntityBase>::lazy(
        "ZKPTxnFeedEntity", [](base::ClassBuilder<ZKPTxnFeedEntity, ZKPFeedEntityBase>& c) {
            c.property("txnNumber", &ZKPTxnFeedEntity::txnNumber_)
                .property("name", &ZKPTxnFeedEntity::name_)
                .property("nameId", &ZKPTxnFeedEntity::nameId_)
                .property("txnDate", &ZKPTxnFeedEntity::txnDate_)
                .property("amount", &ZKPTxnFeedEntity::amount_);
        });
