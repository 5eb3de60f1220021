#pragma once

#include "model/feed/ZKPTxnFeedEntity.h"

// A flat feed record of a received payment; the class tells the kind.
class ZKPReceivePaymentFeedEntity : public ZKPTxnFeedEntity {
public:
    static const base::Class& runtimeClass;
};
