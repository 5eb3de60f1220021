#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "net/URL.h"

class ZKPAccount;

// One bank account connected to the bank feed, as the service lists it: its name, the ledger account it
// posts to, the bank balance, how many transactions wait for review, an optional partner app and the last
// bank-connection error.
class ZKPDTXAccount : public base::Object, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    bool isPartnerEnabled() const { return isPartnerEnabled_; }
    void setIsPartnerEnabled(bool v) { isPartnerEnabled_ = v; }
    const OptionalString& entityId() const { return entityId_; }
    void setEntityId(OptionalString v) { entityId_ = std::move(v); }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString v) { name_ = std::move(v); }
    const OptionalString& zkwAccountId() const { return zkwAccountId_; }
    void setZkwAccountId(OptionalString v) { zkwAccountId_ = std::move(v); }
    const std::optional<base::Date>& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(std::optional<base::Date> v) { lastUpdateTime_ = v; }
    const std::optional<base::Decimal>& bankBalance() const { return bankBalance_; }
    void setBankBalance(std::optional<base::Decimal> v) { bankBalance_ = std::move(v); }
    std::int64_t unmatchedCount() const { return unmatchedCount_; }
    void setUnmatchedCount(std::int64_t v) { unmatchedCount_ = v; }
    const std::shared_ptr<ZKPError>& error() const { return error_; }
    void setError(std::shared_ptr<ZKPError> v) { error_ = std::move(v); }
    const OptionalString& partnerAppLaunchUrlPrefix() const { return partnerAppLaunchUrlPrefix_; }
    void setPartnerAppLaunchUrlPrefix(OptionalString v) { partnerAppLaunchUrlPrefix_ = std::move(v); }
    const OptionalString& partnerAppPurchaseUrlPrefix() const { return partnerAppPurchaseUrlPrefix_; }
    void setPartnerAppPurchaseUrlPrefix(OptionalString v) { partnerAppPurchaseUrlPrefix_ = std::move(v); }
    const OptionalString& partnerAppRequestUrlPrefix() const { return partnerAppRequestUrlPrefix_; }
    void setPartnerAppRequestUrlPrefix(OptionalString v) { partnerAppRequestUrlPrefix_ = std::move(v); }
    const OptionalString& partnerAppMasterAppId() const { return partnerAppMasterAppId_; }
    void setPartnerAppMasterAppId(OptionalString v) { partnerAppMasterAppId_ = std::move(v); }

    // The ledger account of `zkwAccountId` from the local cache, or none.
    std::shared_ptr<ZKPAccount> zkpAccount() const;
    bool isPartnerAMEX() const { return isPartnerEnabled_; }
    // The launch prefix as a URL, with the master app id appended as a path component when there is one;
    // none without a prefix or when the prefix is no valid URL.
    std::optional<net::URL> partnerAppLaunchUrl() const;

    // One element of the "vavAccounts" list: ids and name, the bank data's time and balance, the count to
    // review ("unmatchedCount", else "numTxnToReview"), the partner fields and a non-zero bank-connection
    // error as a client error with its server code.
    void entityFromNextGenMap(const base::Dictionary& map);

    // Every field, the same objects.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    bool isPartnerEnabled_ = false;
    OptionalString entityId_;
    OptionalString name_;
    OptionalString zkwAccountId_;
    std::optional<base::Date> lastUpdateTime_;
    std::optional<base::Decimal> bankBalance_;
    std::int64_t unmatchedCount_ = 0;
    std::shared_ptr<ZKPError> error_;
    OptionalString partnerAppLaunchUrlPrefix_;
    OptionalString partnerAppPurchaseUrlPrefix_;
    OptionalString partnerAppRequestUrlPrefix_;
    OptionalString partnerAppMasterAppId_;
};
