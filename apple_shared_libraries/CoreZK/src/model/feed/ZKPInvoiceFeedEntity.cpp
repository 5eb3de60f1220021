/*
 * Adds the invoice's due date, balance and days due to the properties of the transaction record it
 * extends, binding each name to its member.
 */
#include "model/feed/ZKPInvoiceFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPInvoiceFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPInvoiceFeedEntity, ZKPTxnFeedEntity>::lazy(
        "ZKPInvoiceFeedEntity", [](base::ClassBuilder<ZKPInvoiceFeedEntity, ZKPTxnFeedEntity>& c) {
            c.property("dueDate", &ZKPInvoiceFeedEntity::dueDate_)
                .property("balance", &ZKPInvoiceFeedEntity::balance_)
                .property("numDaysDue", &ZKPInvoiceFeedEntity::numDaysDue_);
        });
