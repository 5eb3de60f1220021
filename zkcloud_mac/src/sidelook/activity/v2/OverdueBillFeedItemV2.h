#pragma once

#include "sidelook/activity/v2/OverdueTransactionFeedItemV2.h"

// An overdue bill of a v2 overdue group.
class OverdueBillFeedItemV2 : public OverdueTransactionFeedItemV2 {
public:
    static const base::Class& runtimeClass;

    using OverdueTransactionFeedItemV2::OverdueTransactionFeedItemV2;
    std::string className() const override { return "OverdueBillFeedItemV2"; }

    ui::AttributedString attributedTitle() const override;
};
