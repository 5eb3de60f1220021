#pragma once

#include "sidelook/activity/v2/OverdueTransactionFeedItemV2.h"

// An overdue invoice of a v2 overdue group.
class OverdueInvoiceFeedItemV2 : public OverdueTransactionFeedItemV2 {
public:
    static const base::Class& runtimeClass;

    using OverdueTransactionFeedItemV2::OverdueTransactionFeedItemV2;
    std::string className() const override { return "OverdueInvoiceFeedItemV2"; }

    ui::AttributedString attributedTitle() const override;
};
