/*
 * Gives v2 items their shared setup and click. A click passes the virtual getDeepLink() to
 * openDeepLink, so a derived class changes what is opened by overriding that one method. Unlike
 * the v1 base, the constructor takes a record of any class and sets no date from it.
 */
#include "sidelook/activity/v2/ActivityFeedItemV2.h"

#include "base/ClassBuilder.h"
#include "base/Locale.h"
#include "utilities/ZKPFormatterFactory.h"

const base::Class& ActivityFeedItemV2::runtimeClass =
    base::ClassBuilder<ActivityFeedItemV2, FeedItem>::lazy("ActivityFeedItemV2", [](auto&) {});

ActivityFeedItemV2::ActivityFeedItemV2(std::shared_ptr<base::Object> record, std::int64_t type) {
    setFeedObject(std::move(record));
    setType(type);
    setIcon(std::string(kIconInformation));
}

void ActivityFeedItemV2::performClickAction(std::optional<base::Error>& error) {
    (void)error;  // a click reports nothing
    openDeepLink(getDeepLink(), true);
}

std::shared_ptr<base::NumberFormatter> ActivityFeedItemV2::currencyFormatter() {
    const base::Locale locale = base::Locale::currentLocale();
    // Turns an empty code into nullopt, so the factory receives an absent currency or country
    // instead of an empty text.
    auto nonEmpty = [](std::string text) { return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text)); };
    return ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode(nonEmpty(locale.currencyCode()),
                                                                              nonEmpty(locale.countryCode()));
}
