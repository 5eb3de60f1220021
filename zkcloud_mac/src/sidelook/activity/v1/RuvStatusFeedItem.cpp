/*
 * Presents a status record as a sentence with links to the user and the invoice. The status event
 * decides both whether the row shows and which verb it uses, and the context id is taken apart to
 * build the invoice link.
 */
#include "sidelook/activity/v1/RuvStatusFeedItem.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "sidelook/activity/FeedItemUtil.h"

const base::Class& RuvStatusFeedItem::runtimeClass =
    base::ClassBuilder<RuvStatusFeedItem, ZKWActivityFeedItem>::lazy("RuvStatusFeedItem", [](auto&) {});

RuvStatusFeedItem::RuvStatusFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeStatus) {
    setIcon(std::string(kIconInformation));
    setTitle(getStatusText());
}

std::string RuvStatusFeedItem::getContextTransactionType() const {
    const std::string context = getContextId();
    // "invoice:txn_42" splits into "invoice" and "txn_42", giving "invoice". A missing or second
    // ":" gives "".
    const auto parts = base::split(context, ':');
    return parts.size() == 2 ? std::string(parts[0]) : "";
}

std::string RuvStatusFeedItem::getContextTransactionId() const {
    const std::string context = getContextId();
    // The whole context id is split, not just the part after ":", so "invoice:txn_42" gives "42",
    // but a second "_" anywhere gives "".
    const auto parts = base::split(context, '_');
    return parts.size() == 2 ? std::string(parts[1]) : "";
}

bool RuvStatusFeedItem::shouldShowInFeed() const {
    const std::string event = getStatusEvent();
    return ZKWActivityFeedItem::shouldShowInFeed() && (event == "VIEWED" || event == "PAID");
}

std::optional<std::string> RuvStatusFeedItem::getDeepLink() const {
    const std::string type = getContextTransactionType();
    const std::string id = getContextTransactionId();
    // Both parts are needed for the invoice route; if either is empty, the base class supplies the
    // link.
    if (type.empty() || id.empty()) return ZKWActivityFeedItem::getDeepLink();
    return FeedItemUtil::getDeepLink(type, id, std::string("&scrollTo=activityfeed"));
}

ui::AttributedString RuvStatusFeedItem::attributedTitle() const {
    const std::string event = getStatusEvent();
    // The verb stays empty for other events, which shouldShowInFeed keeps out of the feed. A new
    // event must be added in both places.
    std::string verb;
    if (event == "VIEWED") verb = localized("FEED.STATUS.VIEWED", "viewed");
    else if (event == "PAID") verb = localized("FEED.STATUS.PAID", "paid");
    ui::AttributedString out;
    appendLink(out, getUserName().stringValue(), getUserLink());
    out.append(base::format(" %@ ", verb), subtitleAttributes());
    appendLink(out, base::format("%@ %@", localized("FEED.STATUS.INVOICE", "Invoice"), getTransactionNumber()),
               getDeepLink());
    out.append(base::format(" %@ %@.", localized("FEED.STATUS.FOR", "for"), getTransactionAmount().stringValue()),
               subtitleAttributes());
    return out;
}
