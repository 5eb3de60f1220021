/*
 * Registers the received payment record's runtime class under ZKPTxnFeedEntity, adding no
 * properties of its own.
 */
#include "model/feed/ZKPReceivePaymentFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPReceivePaymentFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPReceivePaymentFeedEntity, ZKPTxnFeedEntity>::lazy(
        "ZKPReceivePaymentFeedEntity",
        [](base::ClassBuilder<ZKPReceivePaymentFeedEntity, ZKPTxnFeedEntity>&) {});
