#include "model/accounting/dtx/ZKPDTXAccount.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_transfer/ZKPNextGenService.h"
#include "data_transfer/ZKWDTXTekError.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"

using Account = ZKPDTXAccount;

const base::Class& ZKPDTXAccount::runtimeClass =
    base::ClassBuilder<Account>("ZKPDTXAccount")
        .property("isPartnerEnabled", &Account::isPartnerEnabled_)
        .property("entityId", &Account::entityId_)
        .property("name", &Account::name_)
        .property("zkwAccountId", &Account::zkwAccountId_)
        .property("lastUpdateTime", &Account::lastUpdateTime_)
        .property("bankBalance", &Account::bankBalance_)
        .property("unmatchedCount", &Account::unmatchedCount_)
        .protocol("Copying");

namespace {

std::optional<std::string> textOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value && value->asString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

}  // namespace

std::shared_ptr<ZKPAccount> ZKPDTXAccount::zkpAccount() const {
    const auto accessor = ZKPAccountDA::accessor();
    if (!accessor || !zkwAccountId_) return nullptr;
    auto found = accessor->getDetailById(zkwAccountId_);
    return found ? std::dynamic_pointer_cast<ZKPAccount>(*found) : nullptr;
}

void ZKPDTXAccount::entityFromNextGenMap(const base::Dictionary& map) {
    entityId_ = textOf(map, "fiId");
    name_ = textOf(map, "fiName");
    zkwAccountId_ = textOf(map, "zkwAccountId");
    if (const auto time = textOf(map, "lastUpdateTime")) lastUpdateTime_ = ZKPNextGenService::dateFromDateString(*time);
    const base::Value* balance = map.find("bankBalance");
    bankBalance_ = balance ? decimalNumberFromZKWAmountOrQty(*balance) : std::nullopt;
    if (const base::Value* count = map.find("unmatchedCount"))
        unmatchedCount_ = count->integerValue();
    else if (const base::Value* toReview = map.find("numTxnToReview"))
        unmatchedCount_ = toReview->integerValue();
    const base::Value* partner = map.find("partnerEnabled");
    isPartnerEnabled_ = partner && partner->boolValue();
    partnerAppLaunchUrlPrefix_ = textOf(map, "partnerAppLaunchUrl");
    partnerAppPurchaseUrlPrefix_ = textOf(map, "partnerAppPurchaseUrl");
    partnerAppRequestUrlPrefix_ = textOf(map, "partnerAppRequestUrl");
    partnerAppMasterAppId_ = textOf(map, "partnerAppMasterAppId");
    const base::Value* tekCode = map.find("lastTekErrorCode");
    if (tekCode && tekCode->integerValue() != 0)
        if (const auto tek = ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(&map))
            error_ = ZKPError::errorWithCode(tek->getClientErrorCode(), tek->code());
}

std::shared_ptr<base::Object> ZKPDTXAccount::copy() const { return std::make_shared<Account>(*this); }

std::string ZKPDTXAccount::description() const {
    std::string partner;
    if (isPartnerEnabled_)
        partner = base::format("; partnerAppLaunchUrl=%@; partnerAppPurchaseUrl=%@; partnerAppRequestUrl=%@; "
                               "partnerAppMasterAppId=%@",
                               partnerAppLaunchUrlPrefix_, partnerAppPurchaseUrlPrefix_,
                               partnerAppRequestUrlPrefix_, partnerAppMasterAppId_);
    return base::format(
        "#ZKPDTXAccount: [entityId=%@; name=%@; zkwAccountId=%@; lastUpdateTime=%@; bankBalance=%@; "
        "unmatchedCount=%lu; error=%@%@]",
        entityId_, name_, zkwAccountId_, lastUpdateTime_ ? base::Value(*lastUpdateTime_) : base::Value(),
        bankBalance_ ? base::Value(*bankBalance_) : base::Value(), static_cast<std::uint64_t>(unmatchedCount_),
        error_ ? error_->description() : std::string("(null)"), partner);
}
