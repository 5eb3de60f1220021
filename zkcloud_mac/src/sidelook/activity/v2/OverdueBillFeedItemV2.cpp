#include "sidelook/activity/v2/OverdueBillFeedItemV2.h"

#include "base/ClassBuilder.h"

const base::Class& OverdueBillFeedItemV2::runtimeClass =
    base::ClassBuilder<OverdueBillFeedItemV2, OverdueTransactionFeedItemV2>::lazy("OverdueBillFeedItemV2",
                                                                                  [](auto&) {});

ui::AttributedString OverdueBillFeedItemV2::attributedTitle() const { return overdueTitle(); }
