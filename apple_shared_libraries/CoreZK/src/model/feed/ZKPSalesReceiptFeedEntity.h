#pragma once

#include "model/feed/ZKPTxnFeedEntity.h"

// A flat feed record of a sales receipt; the class tells the kind.
class ZKPSalesReceiptFeedEntity : public ZKPTxnFeedEntity {
public:
    static const base::Class& runtimeClass;
};
