/*
 * Presents entries of the activity log and lets only time charges and expenses into the feed. The
 * two kinds are recognised from different places: a time charge by the type in the record's
 * action, an expense by the record's filter type. The title is the first action text, while the
 * subtitle comes from the record's "text" property and not from the action's array of the same
 * name.
 */
#include "sidelook/activity/v1/ZKWActivityLogFeedItem.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"

const base::Class& ZKWActivityLogFeedItem::runtimeClass =
    base::ClassBuilder<ZKWActivityLogFeedItem, ZKWActivityFeedItem>::lazy("ZKWActivityLogFeedItem",
                                                                          [](auto&) {});

ZKWActivityLogFeedItem::ZKWActivityLogFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeActivityLog) {
    setIcon(std::string(kIconInformation));
    setTitle(getActionString().value_or(""));
}

bool ZKWActivityLogFeedItem::isTimeCharge() const {
    // getTypeAndId lowercases a LEGACY type, so "Time Charge" matches as well.
    const std::string type = getTypeAndId()[0];
    return type == "time charge" || type == "30";
}

bool ZKWActivityLogFeedItem::isExpense() const {
    const auto record = activityItem();
    return record && record->filterType() == "expense";
}

bool ZKWActivityLogFeedItem::shouldShowInFeed() const {
    // The base check wants a title, so an entry without an action text stays hidden even when it
    // is a time charge or an expense.
    return ZKWActivityFeedItem::shouldShowInFeed() && (isTimeCharge() || isExpense());
}

ui::AttributedString ZKWActivityLogFeedItem::attributedTitle() const {
    return ui::AttributedString(getActionString().value_or("") + " ", titleAttributes());
}

ui::AttributedString ZKWActivityLogFeedItem::attributedSubtitle() const {
    ui::AttributedString out;
    if (isTimeCharge() || isExpense()) attributedSubtitleForTimeChargeOrExpense(out);
    return out;
}

void ZKWActivityLogFeedItem::attributedSubtitleForTimeChargeOrExpense(ui::AttributedString& out) const {
    const auto* texts = propertyValue("text").asArray();
    if (!texts) return;
    // Sizes other than one and three leave the subtitle empty. With the default format, ["a",
    // "Acme", "2 hours"] reads "2 hours for Acme", and the first element is not shown.
    if (texts->size() == 1) {
        out.append((*texts)[0].stringValue(), subtitleAttributes());
    } else if (texts->size() == 3) {
        out.append(base::format(localized("FEED.TIME_CHARGE.SUBTITLE", "%@ for %@"), (*texts)[2].stringValue(),
                                (*texts)[1].stringValue()),
                   subtitleAttributes());
    }
}

std::string ZKWActivityLogFeedItem::getSmartLink() const {
    const auto record = activityItem();
    const std::string filter = record ? record->filterType() : "";
    // Filter types are compared exactly as sent. An item without a record, or with a filter not
    // listed here, ends at "homepage".
    if (filter == "invoice" || filter == "salesreceipt" || filter == "estimate") return "sales";
    if (filter == "payment" || filter == "charge" || filter == "billpayment" || filter == "bill") return "expenses";
    return "homepage";
}
