#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"

class ZKPAcceptedDTXTransactionsDataSource;
class ZKPAcceptedDTXTransactionsFetchContext;
class ZKPDTXAccount;
class ZKPDTXDataManagerNotification;

inline constexpr std::string_view kAcceptedDTXTransactionsListKey = "accepted_dtx_transactions_list_key";

// The accepted bank-feed transactions of the filter's account, each with the ledger transactions it was
// matched to. A calculation asks the bank-feed data manager for the account's accepted transactions under
// a requester id of its own and waits, without holding a thread, for the state-change notification that
// answers that id: the answer finishes the key, a cancel ends the wait, and either way the observer goes.
// Without an answer the key stays Calculating until it is cancelled.
class ZKPAcceptedDTXTransactionReport : public ZKPAdvancedReport {
public:
    ZKPAcceptedDTXTransactionReport() = default;
    std::string className() const override { return "ZKPAcceptedDTXTransactionReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(
        std::optional<std::string_view> key) const override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Reports the key (none: every key with a calculation waiting) Canceled and ends its wait.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    // Any filter change (also to an equal filter) expires every result.
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // The list does not come from the cache: nothing to do.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // The data source of the notification's first state for the account (by ledger account id), its
    // matched ledger transactions given their payees from the cache; an empty one for an error or no
    // such state.
    static std::shared_ptr<ZKPAcceptedDTXTransactionsDataSource>
    getAcceptedTransactionsFromReconciliationNotification(
        const std::shared_ptr<ZKPDTXDataManagerNotification>& notification,
        const std::shared_ptr<ZKPDTXAccount>& account);
    // The same request through a context: a new requester id, an observer kept in the context until the
    // answer (or the context's cancel), the answer stored in it. Without an account it is done at once.
    static void fetchAcceptedDTXTransactions(
        const std::shared_ptr<ZKPDTXAccount>& account,
        const std::shared_ptr<ZKPAcceptedDTXTransactionsFetchContext>& context);
};
