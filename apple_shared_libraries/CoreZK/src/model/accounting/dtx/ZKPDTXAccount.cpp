/*
 * Holds one account entry of the DTX service: entityFromNextGenMap fills the fields from a service
 * map, and the other methods derive from them the linked ZKPAccount, a partner launch URL, a copy
 * and a log text. The links are worked out on each call and not stored, so they follow the fields
 * as they are at that moment.
 */
#include "model/accounting/dtx/ZKPDTXAccount.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "data_transfer/ZKPNextGenService.h"
#include "data_transfer/ZKWDTXTekError.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"

using Account = ZKPDTXAccount;

// The property names are strings bound to member pointers, so renaming a field leaves the name
// seen through the runtime class unchanged.
const base::Class& ZKPDTXAccount::runtimeClass =
    base::ClassBuilder<Account>::lazy("ZKPDTXAccount", [](auto& c) {
        c.property("isPartnerEnabled", &Account::isPartnerEnabled_)
            .property("entityId", &Account::entityId_)
            .property("name", &Account::name_)
            .property("zkwAccountId", &Account::zkwAccountId_)
            .property("lastUpdateTime", &Account::lastUpdateTime_)
            .property("bankBalance", &Account::bankBalance_)
            .property("unmatchedCount", &Account::unmatchedCount_)
            .property("partnerAppLaunchUrlPrefix", &Account::partnerAppLaunchUrlPrefix_)
            .property("partnerAppPurchaseUrlPrefix", &Account::partnerAppPurchaseUrlPrefix_)
            .property("partnerAppRequestUrlPrefix", &Account::partnerAppRequestUrlPrefix_)
            .property("partnerAppMasterAppId", &Account::partnerAppMasterAppId_)
            .protocol("ZKPDTXListEntityProtocol")
            .protocol("Copying");
    });

namespace {

using ZKPDTXJSONValues::idOf;
using ZKPDTXJSONValues::textOf;

// An identifier: a text as it is, a number as its text (the service sends some ids as numbers).

}  // namespace

// Looks the account up by zkwAccountId_ on each call. Null covers several cases alike: no
// accessor, no id, a failed lookup, or a found object of another type.
std::shared_ptr<ZKPAccount> ZKPDTXAccount::zkpAccount() const {
    const auto accessor = ZKPAccountDA::accessor();
    if (!accessor || !zkwAccountId_) return nullptr;
    auto found = accessor->getDetailById(zkwAccountId_);
    return found ? std::dynamic_pointer_cast<ZKPAccount>(*found) : nullptr;
}

// None without a prefix or when the prefix doesn't parse. The master app id becomes a further path
// component; without one the prefix alone is the URL. isPartnerEnabled_ is not consulted, so that
// decision stays with the caller.
std::optional<net::URL> ZKPDTXAccount::partnerAppLaunchUrl() const {
    if (!partnerAppLaunchUrlPrefix_) return std::nullopt;
    auto url = net::URL::parse(*partnerAppLaunchUrlPrefix_);
    if (!url) return std::nullopt;
    if (partnerAppMasterAppId_) return url->appendingPathComponent(*partnerAppMasterAppId_);
    return url;
}

void ZKPDTXAccount::entityFromNextGenMap(const base::Dictionary& map) {
    entityId_ = idOf(map, ZKP_NG_DTX_FI_ID);
    name_ = textOf(map, ZKP_NG_DTX_FI_NAME);
    zkwAccountId_ = idOf(map, ZKP_NG_DTX_ZKW_ACCOUNT_ID);
    // Without this key the earlier date stays. A text that can't be read as a date clears it and
    // is logged.
    if (const auto time = textOf(map, ZKP_NG_LAST_UPDATE_TIME)) {
        lastUpdateTime_ = ZKPNextGenService::dateFromDateString(*time);
        if (!lastUpdateTime_) logInvalidDateInField(ZKP_NG_LAST_UPDATE_TIME);
    }
    const base::Value* balance = map.find(ZKP_NG_DTX_BANK_BALANCE);
    // A missing balance becomes absent rather than 0, so the two can be told apart.
    bankBalance_ = balance ? decimalNumberFromZKWAmountOrQty(*balance) : std::nullopt;
    // The unmatched count wins when both keys are present: with 5 unmatched and 8 to review the
    // result is 5. With neither key the earlier count stays.
    if (const base::Value* count = map.find(ZKP_NG_DTX_UNMATCHED_COUNT))
        unmatchedCount_ = count->integerValue();
    else if (const base::Value* toReview = map.find(ZKP_NG_DTX_NUM_TXN_TO_REVIEW))
        unmatchedCount_ = toReview->integerValue();
    const base::Value* partner = map.find(ZKP_NG_DTX_PARTNER_ENABLED);
    // A missing flag counts as not enabled.
    isPartnerEnabled_ = partner && partner->boolValue();
    partnerAppLaunchUrlPrefix_ = textOf(map, ZKP_NG_DTX_PARTNER_APP_LAUNCH_URL);
    partnerAppPurchaseUrlPrefix_ = textOf(map, ZKP_NG_DTX_PARTNER_APP_PURCHASE_URL);
    partnerAppRequestUrlPrefix_ = textOf(map, ZKP_NG_DTX_PARTNER_APP_REQUEST_URL);
    partnerAppMasterAppId_ = idOf(map, ZKP_NG_DTX_PARTNER_APP_MASTER_APP_ID);
    const base::Value* tekCode = map.find(ZKP_NG_DTX_LAST_TEK_ERROR_CODE);
    // Code 0 means no error, like a missing code, and leaves error_ as it was. Otherwise the whole
    // map goes to the error factory, and error_ pairs the client code with the service error's own
    // code.
    if (tekCode && tekCode->integerValue() != 0)
        if (const auto tek = ZKWDTXTekError::DTXTekErrorWithPayloadDictionary(&map))
            error_ = ZKPError::errorWithCode(tek->getClientErrorCode(), tek->code());
}

std::shared_ptr<base::Object> ZKPDTXAccount::copy() const { return std::make_shared<Account>(*this); }

std::string ZKPDTXAccount::description() const {
    std::string partner;
    // The partner fields are printed only for an enabled partner. The text starts with "; "
    // because it is appended directly after the error.
    if (isPartnerEnabled_)
        partner = base::format("; partnerAppLaunchUrl=%@; partnerAppPurchaseUrl=%@; partnerAppRequestUrl=%@; "
                               "partnerAppMasterAppId=%@",
                               partnerAppLaunchUrlPrefix_, partnerAppPurchaseUrlPrefix_,
                               partnerAppRequestUrlPrefix_, partnerAppMasterAppId_);
    // An absent date or balance is passed as an empty Value, so each placeholder still gets its
    // argument; the arguments must keep the order of the format.
    return base::format(
        "#ZKPDTXAccount: [entityId=%@; name=%@; zkwAccountId=%@; lastUpdateTime=%@; bankBalance=%@; "
        "unmatchedCount=%lu; error=%@%@]",
        entityId_, name_, zkwAccountId_, lastUpdateTime_ ? base::Value(*lastUpdateTime_) : base::Value(),
        bankBalance_ ? base::Value(*bankBalance_) : base::Value(), static_cast<std::uint64_t>(unmatchedCount_),
        error_ ? error_->description() : std::string("(null)"), partner);
}
