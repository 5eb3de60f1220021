#pragma once

#include "model/feed/ZKPTxnFeedEntity.h"

// A flat feed record of a purchase; the class tells the kind.
class ZKPPurchaseFeedEntity : public ZKPTxnFeedEntity {
public:
    static const base::Class& runtimeClass;
};
