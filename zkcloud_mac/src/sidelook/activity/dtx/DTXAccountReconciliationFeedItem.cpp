/*
 * Turns a bank-feed count record into a feed row whose visibility, title and equality all draw on
 * that record's number of unaccepted transactions. Building a row from a record also writes to the
 * company's data, so construction has a lasting effect, while a default-built row writes nothing.
 * The date set at construction and the count together decide whether isEqual takes another row for
 * the same one.
 */
#include "sidelook/activity/dtx/DTXAccountReconciliationFeedItem.h"

#include "app/ZKPUserCompanyContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/SmartLinks.h"
#include "utilities/ZKPLogger.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/dtx/DTXFeedService.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

const base::Class& DTXAccountReconciliationFeedItem::runtimeClass =
    base::ClassBuilder<DTXAccountReconciliationFeedItem, FeedItem>::lazy("DTXAccountReconciliationFeedItem",
                                                                         [](auto&) {});

namespace {

using sidelook::localized;

}  // namespace

DTXAccountReconciliationFeedItem::DTXAccountReconciliationFeedItem(std::shared_ptr<DTXFeedDTO> record) {
    setFeedObject(std::move(record));
    setType(kTypeDTXReconciliation);
    setIcon(std::string(kIconBanking));
    setIsSingleton(true);
    // The clock is read once so that the row and the stored value carry the same moment. Without a
    // company context nothing is stored, and a failed write is only logged; the row is complete
    // either way.
    const base::Date now = base::Clock::now();
    setDate(now);
    if (const auto context = sidelook::companionUserCompanyContext()) {
        if (auto written = context->writeUserCompanyData(base::Value(now), LATEST_BANKING_ACTIVITY_DATE); !written)
            ZKP_LOG_ERROR(base::format("Unable to store %@: %@", LATEST_BANKING_ACTIVITY_DATE, written.error().description()));
    }
}

std::int64_t DTXAccountReconciliationFeedItem::getNumberOfTxns() const {
    // A missing record, or one of another class, makes the cast null and counts as 0, which also
    // keeps the row out of the feed.
    const auto record = std::dynamic_pointer_cast<DTXFeedDTO>(feedObject());
    return record ? record->numUnacceptedTransactions() : 0;
}

bool DTXAccountReconciliationFeedItem::shouldShowInFeed() const { return !isDismissed() && getNumberOfTxns() > 0; }

ui::AttributedString DTXAccountReconciliationFeedItem::attributedTitle() const {
    const std::string count = std::to_string(getNumberOfTxns());
    const bool one = count == "1";
    // The two endings move in opposite directions: 1 gives "1 bank transaction that needs", 3
    // gives "3 bank transactions that need". A translated text must keep the three placeholders in
    // this order.
    const std::string text = base::format(
        localized("FEED.BANKING.TITLE.NEEDS_REVIEW", "Zelkara has %@ bank transaction%@ that need%@ attention."), count,
        one ? "" : "s", one ? "s" : "");
    return ui::AttributedString(text, subtitleAttributes());
}

std::string DTXAccountReconciliationFeedItem::actionString() const {
    return localized("FEED.BANKING.ACTION_STRING", "Categorize");
}

bool DTXAccountReconciliationFeedItem::isEqual(const base::Object& other) const {
    const auto* item = dynamic_cast<const DTXAccountReconciliationFeedItem*>(&other);
    // Only this row's date is tested, so the answer can depend on which row is asked. With 5
    // transactions on both sides, a row dated yesterday still reports unequal.
    return item && DTXFeedService::isToday(date()) && getNumberOfTxns() == item->getNumberOfTxns();
}

std::string DTXAccountReconciliationFeedItem::getDeepLink() const { return std::string(sidelook::kSmartLinkBanking); }

void DTXAccountReconciliationFeedItem::performClickAction(std::optional<base::Error>& error) {
    (void)error;  // a click reports nothing
    openDeepLink(getDeepLink());
}
