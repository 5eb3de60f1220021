/*
 * Ties the names "status" and "expirationDate" to their members and registers the class with
 * ZKPTxnFeedEntity as its base.
 */
#include "model/feed/ZKPEstimateFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPEstimateFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPEstimateFeedEntity, ZKPTxnFeedEntity>::lazy(
        "ZKPEstimateFeedEntity", [](base::ClassBuilder<ZKPEstimateFeedEntity, ZKPTxnFeedEntity>& c) {
            c.property("status", &ZKPEstimateFeedEntity::status_)
                .property("expirationDate", &ZKPEstimateFeedEntity::expirationDate_);
        });
