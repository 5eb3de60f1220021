/*
 * Announces how many bank transactions need attention, taking the count from the action texts and
 * the wording from the description. Building an item from a record also writes the current time to
 * the company's data, which the default constructor used for archives does not do.
 */
#include "sidelook/activity/v1/ZKWBankingFeedItem.h"

#include "app/ZKPUserCompanyContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "sidelook/SidelookCompanion.h"
#include "utilities/ZKPLogger.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

const base::Class& ZKWBankingFeedItem::runtimeClass =
    base::ClassBuilder<ZKWBankingFeedItem, ZKWActivityFeedItem>::lazy("ZKWBankingFeedItem", [](auto&) {});

ZKWBankingFeedItem::ZKWBankingFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeBanking) {
    setIcon(std::string(kIconBanking));
    setTitle(getNLSDescription());
    if (auto context = sidelook::companionUserCompanyContext()) {
        // Without a context the write is skipped, and a failed write is only logged, so the item
        // is built either way.
        if (auto written = context->writeUserCompanyData(base::Value(base::Clock::now()), LATEST_BANKING_ACTIVITY_DATE);
            !written) {
            ZKP_LOG_WARNING(base::format("Unable to record the banking activity date: %@", written.error().description()));
        }
    }
}

std::string ZKWBankingFeedItem::getNumberOfTxns() const {
    const auto* texts = actionTexts();
    // ["x", "3"] gives "3"; a missing array or a single element gives "0".
    if (!texts || texts->size() <= 1) return "0";
    return (*texts)[1].stringValue();
}

ui::AttributedString ZKWBankingFeedItem::attributedTitle() const {
    // The description arrives lowercased, so this name has to stay in lowercase to match.
    if (getNLSDescription() != "bank_transactions_needing_attention") return {};
    const std::string count = getNumberOfTxns();
    // The count is compared as text: "1" gives "1 transaction", while "0" and "3" give "0
    // transactions" and "3 transactions".
    const std::string text =
        base::format(localized("FEED.BANKING.bank_transactions_needing_review",
                               "Zelkara has %@ transaction%@ from your bank that need attention."),
                     count, std::string(count == "1" ? "" : "s"));
    return ui::AttributedString(text, subtitleAttributes());
}

std::string ZKWBankingFeedItem::actionString() const { return localized("FEED.BANKING.ACTION_STRING", "Categorize"); }
