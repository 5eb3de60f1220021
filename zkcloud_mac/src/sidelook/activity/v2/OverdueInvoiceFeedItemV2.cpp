#include "sidelook/activity/v2/OverdueInvoiceFeedItemV2.h"

#include "base/ClassBuilder.h"

const base::Class& OverdueInvoiceFeedItemV2::runtimeClass =
    base::ClassBuilder<OverdueInvoiceFeedItemV2, OverdueTransactionFeedItemV2>::lazy(
        "OverdueInvoiceFeedItemV2", [](auto&) {});

ui::AttributedString OverdueInvoiceFeedItemV2::attributedTitle() const { return overdueTitle(); }
