#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class TAVRMutableGroupedArray;

inline constexpr std::string_view kAccountAllListKey = "kAccountAllListKey";
inline constexpr std::string_view kAccountBankAndCCListKey = "kAccountBankAndCCListKey";
inline constexpr std::string_view kAccountReceivableListKey = "kAccountReceivableListKey";
inline constexpr std::string_view kAccountPayableListKey = "kAccountPayableListKey";
// The base name of the searched-accounts work table (one column "accountId").
inline constexpr std::string_view kTempSearchedAccountsIndexTableName = "account_report_searchedaccounts";

// The chart of accounts: the shared account hierarchy (kSharedResultKey_AccountHierarchy: every active
// account by id) and four lists of account entities (all, bank and credit card, receivable, payable),
// each ordered so that an account is followed by its sub-accounts, grouped under the localized names of
// the account types, and narrowed by the filter's search term. The lists wait for the shared hierarchy
// as an upstream result.
class ZKPAccountsReport : public ZKPAdvancedReport {
public:
    ZKPAccountsReport() = default;
    std::string className() const override { return "ZKPAccountsReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void setupUpstreamReports() override;
    // The hierarchy expired upstream: the four lists expire, this report's own hierarchy key does not.
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Cancels the key's queued step and reports the key Canceled; without a key, every key.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Every key expires when the list of changed types is missing or empty, or names accounts.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // The account-type texts a list key shows (none: every type); the list keys only.
    static std::optional<std::vector<std::string>> accountTypeNamesForKey(std::string_view key);

    // The steps, on the DB queue. None when the operation is cancelled or a query fails.
    static std::shared_ptr<const ZKPHierarchy> asyncGenerateHierarchyDictionary(const base::Operation& operation);
    // The active accounts of the types (none: every type) that contain the search term in their name,
    // number, balance or type text (every one without a term), with every account below a matched
    // top-level account when searching; in the accessor's standard order with each account followed depth
    // first by its listed sub-accounts, grouped by localized type name in the order of first use.
    static std::shared_ptr<TAVRMutableGroupedArray> asyncPerformAccountsQuery(
        const std::optional<std::vector<std::string>>& typeNames, std::string_view searchTerm,
        const std::shared_ptr<const ZKPHierarchy>& hierarchy, const base::Operation& operation);

private:
    void continueCalculationForListKey(const std::string& key, std::shared_ptr<const ZKPHierarchy> hierarchy);
};
