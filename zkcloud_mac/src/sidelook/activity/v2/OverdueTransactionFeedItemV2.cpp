#include "sidelook/activity/v2/OverdueTransactionFeedItemV2.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/FeedItemUtil.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"

const base::Class& OverdueTransactionFeedItemV2::runtimeClass =
    base::ClassBuilder<OverdueTransactionFeedItemV2, ActivityFeedItemV2>::lazy("OverdueTransactionFeedItemV2",
                                                                               [](auto&) {});

namespace {

using sidelook::localized;

}  // namespace

OverdueTransactionFeedItemV2::OverdueTransactionFeedItemV2(std::shared_ptr<ActivityFeedV2OverdueTransactionDTO> record,
                                                           std::int64_t type)
    : ActivityFeedItemV2(record, type) {
    setDate(record ? record->dueDate() : std::nullopt);
    setIcon(std::string(kIconAlert));
}

std::string OverdueTransactionFeedItemV2::key() const {
    return base::format("%@:%@", txnType(), std::to_string(txnId()));
}

std::shared_ptr<ActivityFeedV2OverdueTransactionDTO> OverdueTransactionFeedItemV2::overdueDTO() const {
    return std::dynamic_pointer_cast<ActivityFeedV2OverdueTransactionDTO>(feedObject());
}

std::string OverdueTransactionFeedItemV2::txnType() const {
    const auto record = overdueDTO();
    return record ? record->txnType().stringValue() : std::string();
}

std::int64_t OverdueTransactionFeedItemV2::txnId() const {
    const auto record = overdueDTO();
    return record ? record->txnId() : 0;
}

std::string OverdueTransactionFeedItemV2::userName() const {
    const auto record = overdueDTO();
    return record ? record->name() : std::string();
}

std::int64_t OverdueTransactionFeedItemV2::nameId() const {
    const auto record = overdueDTO();
    return record ? record->nameId() : 0;
}

std::string OverdueTransactionFeedItemV2::txnNumber() const {
    const auto record = overdueDTO();
    return record ? record->txnNumber().stringValue() : std::string();
}

base::Decimal OverdueTransactionFeedItemV2::txnAmount() const {
    const auto record = overdueDTO();
    return record ? record->amount() : base::Decimal();
}

std::string OverdueTransactionFeedItemV2::getUserLink() const {
    if (nameId() <= 0) return "";
    return FeedItemUtil::getDeepLink("customerdetail", std::to_string(nameId()), "").value_or("");
}

std::string OverdueTransactionFeedItemV2::getDeepLink() const {
    if (nameId() <= 0) return "";
    return FeedItemUtil::getDeepLink(txnType(), std::to_string(txnId()), "").value_or("");
}

ui::AttributedString OverdueTransactionFeedItemV2::overdueTitle() const {
    ui::AttributedString title;
    appendLink(title, base::format("%@'s", userName()), getUserLink());
    title.append(base::format(" %@ %@", localized("FEED.STATUS.PAYMENT_OF", "payment of"),
                              currencyFormatter()->stringFromDecimal(txnAmount())),
                 subtitleAttributes());
    const std::string number = txnNumber();
    if (!number.empty()) {
        title.append(base::format(" %@ ", localized("FEED.STATUS.FOR", "for")), subtitleAttributes());
        appendLink(title, base::format("%@ %@", localized("FEED.STATUS.INVOICE", "Invoice"), number), getDeepLink());
    }
    title.append(base::format(" %@.", localized("FEED.TXN.OVERDUE", "is overdue")), subtitleAttributes());
    return title;
}
