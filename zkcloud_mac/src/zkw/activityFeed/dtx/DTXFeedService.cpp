/*
 * Turns the unmatched counts of the bank-feed accounts into one feed record. A refresh starts in
 * callDTXFeedService, which either answers at once with an empty list or starts the accounts
 * service with this object as its delegate. The service's answer comes back through one of the two
 * delegate methods, and each path ends in report, which reaches the controller remembered at the
 * start.
 */
#include "zkw/activityFeed/dtx/DTXFeedService.h"

#include <limits>

#include "app/ZKPUserCompanyContext.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/activityFeed/ZKNNotificationsControllerInterface.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/services/VAVAccountsService.h"

bool DTXFeedService::isDTXFeedServiceEnabled() {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey("DTXFeedService").get("isEnabled").boolValue();
}

void DTXFeedService::callDTXFeedService(const std::shared_ptr<ZKNNotificationsControllerInterface>& controller) {
    ZK_DCHECK_MAIN_THREAD();
    // Stored before the early exits because report reads this member. The reference is weak, so a
    // pending call does not keep the controller alive.
    notificationsController_ = controller;
    auto shell = ZKWAppShellInterface::shared();
    auto store = shell ? shell->frontUserCompanyContext() : nullptr;
    const auto latest = store ? store->readUserCompanyData(LATEST_BANKING_ACTIVITY_DATE).asDate() : std::nullopt;
    if (isToday(latest) && controller && !controller->isRefreshRequired()) {
        report({});
        return;
    }
    if (!isDTXFeedServiceEnabled()) {
        report({});
        return;
    }
    asyncRefreshAllDTXAccounts();
}

void DTXFeedService::asyncRefreshAllDTXAccounts() {
    ZK_DCHECK_MAIN_THREAD();
    // shared_from_this needs this object to be owned by a shared_ptr already; a stack instance
    // would throw here.
    std::make_shared<VAVAccountsService>()->callServiceWithDelegate(shared_from_this(), false);
}

// A null model reports an empty list, while any other model reports one record, even with a count
// of 0 when it holds no usable accounts. Accounts with 3 and 4 unmatched items give one record
// with 7.
void DTXFeedService::processResponseData(const base::Value& model) {
    ZK_DCHECK_MAIN_THREAD();
    if (model.isNull()) {
        report({});
        return;
    }
    std::int64_t count = 0;
    if (const auto* dictionary = model.asDictionary()) {
        if (const auto* accounts = dictionary->get("vavAccounts").asArray()) {
            for (const auto& account : *accounts) {
                const auto* fields = account.asDictionary();
                if (!fields) continue;
                // The builtin writes the wrapped sum into count even on overflow, so count must
                // then be replaced. The sign of the addend tells which limit was passed: the
                // maximum plus 1 wraps to the minimum and is set back to the maximum.
                const std::int64_t unmatched = fields->get("unmatchedCount").integerValue();
                // A sum beyond the integer's range saturates.
                if (__builtin_add_overflow(count, unmatched, &count))
                    count = unmatched < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
            }
        }
    }
    report(base::Array{base::Value(std::make_shared<DTXFeedDTO>(count))});
}

bool DTXFeedService::isToday(const std::optional<base::Date>& date) { return ZKWMacActivityFeedService::isToday(date); }

void DTXFeedService::serviceRetrievedResponse(const std::shared_ptr<VexoService>&,
                                              const std::shared_ptr<VexoServiceResponse>& response) {
    ZK_DCHECK_MAIN_THREAD();
    // A missing response becomes a null value and so ends as an empty list.
    processResponseData(response ? response->model() : base::Value());
}

void DTXFeedService::serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_WARNING(base::format("%@ error: %@", service ? service->className() : std::string("(null)"), error.description()));
    report({});
}

void DTXFeedService::report(const base::Array& records) {
    ZK_DCHECK_MAIN_THREAD();
    // When the controller is already gone, the records are dropped.
    if (auto controller = notificationsController_.lock())
        controller->processNotifications(records, ZKNNotificationsControllerInterface::kFeedSourceDTX);
}
