/*
 * Presents overdue invoices and bills and keeps other transactions out of the feed.
 * isOverdueTransaction is the gate that the plain title, the drawn title, the action string and
 * the visibility all pass through. The drawn sentence is put together in overdueTitle from the
 * record's properties, with links to the customer and, where a number is shown, to the item's own
 * route.
 */
#include "sidelook/activity/v1/ZKWTransactionFeedItem.h"

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"

const base::Class& ZKWTransactionFeedItem::runtimeClass =
    base::ClassBuilder<ZKWTransactionFeedItem, ZKWActivityFeedItem>::lazy("ZKWTransactionFeedItem",
                                                                          [](auto&) {});

ZKWTransactionFeedItem::ZKWTransactionFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeTransaction) {
    setIcon(std::string(kIconAlert));
    setTitle(getTransactionTitle());
}

bool ZKWTransactionFeedItem::isInvoice() const {
    const auto record = activityItem();
    return record && record->filterType() == "invoice";
}

bool ZKWTransactionFeedItem::isBill() const {
    const auto record = activityItem();
    return record && record->filterType() == "bill";
}

bool ZKWTransactionFeedItem::isOverdueTransaction() const {
    // The kind is settled first, so a "txn_overdue" title on any other filter type does not count
    // as overdue.
    if (!isInvoice() && !isBill()) return false;
    const auto first = firstText(propertyValue("title").asArray());
    return first && base::asciiLowercased(*first) == "txn_overdue";
}

std::string ZKWTransactionFeedItem::getTransactionTitle() const {
    if (!isOverdueTransaction()) return "";
    // An overdue record without an action text gets an empty title, and the base check in
    // shouldShowInFeed then hides it.
    return firstText(actionTexts()).value_or("");
}

bool ZKWTransactionFeedItem::shouldShowInFeed() const {
    return ZKWActivityFeedItem::shouldShowInFeed() && (isInvoice() || isBill()) && isOverdueTransaction();
}

ui::AttributedString ZKWTransactionFeedItem::attributedTitle() const {
    if (!isOverdueTransaction()) return {};
    return isBill() ? attributedBillTitle() : attributedInvoiceTitle();
}

// An invoice includes the number part even when the number is empty, whereas a bill leaves it out
// in that case.
ui::AttributedString ZKWTransactionFeedItem::attributedInvoiceTitle() const { return overdueTitle(true); }

ui::AttributedString ZKWTransactionFeedItem::attributedBillTitle() const {
    return overdueTitle(!getTransactionNumber().empty());
}

ui::AttributedString ZKWTransactionFeedItem::overdueTitle(bool withNumber) const {
    ui::AttributedString out;
    // With the default texts, user "Acme", amount 50 and number 12 give "Acme's payment of 50 for
    // Invoice 12 is overdue."; without the number it is "Acme's payment of 50 is overdue." Each
    // piece brings its own spaces, so adding or moving one means checking the gaps on both sides.
    appendLink(out, base::format("%@'s", getUserName().stringValue()), getUserLink());
    out.append(base::format(" %@ %@", localized("FEED.STATUS.PAYMENT_OF", "payment of"),
                            getTransactionAmount().stringValue()),
               subtitleAttributes());
    if (withNumber) {
        out.append(base::format(" %@ ", localized("FEED.STATUS.FOR", "for")), subtitleAttributes());
        appendLink(out, base::format("%@ %@", localized("FEED.STATUS.INVOICE", "Invoice"), getTransactionNumber()),
                   getDeepLink());
    }
    out.append(base::format(" %@.", localized("FEED.TXN.OVERDUE", "is overdue")), subtitleAttributes());
    return out;
}

std::string ZKWTransactionFeedItem::actionString() const {
    if (!isOverdueTransaction()) return ZKWActivityFeedItem::actionString();
    // Past the overdue check the item is an invoice or a bill, so anything that is not an invoice
    // is a bill.
    return isInvoice() ? localized("FEED.OVERDUE_INVOICE.ACTION_STRING", "Remind")
                       : localized("FEED.OVERDUE_BILL.ACTION_STRING", "Review");
}
