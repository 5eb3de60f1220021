/*
 * Reads one candidate of a find-matches reply from its JSON map, copies it and prints it. Reading
 * and copying both let ZKPDTXLinkedTransactionRef handle the inherited part first, then add the
 * six fields kept here. A new field has to be entered in the property registration, the reader,
 * the copy and the description alike.
 */
#include "data_transfer/ZKPDTXServiceFindMatchTransactionRef.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_transfer/ZKPDTXServiceConstants.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "model/accounting/dtx/ZKPDTXJSONValues.h"

using Candidate = ZKPDTXServiceFindMatchTransactionRef;

const base::Class& ZKPDTXServiceFindMatchTransactionRef::runtimeClass =
    base::ClassBuilder<Candidate, ZKPDTXLinkedTransactionRef>::lazy(
        "ZKPDTXServiceFindMatchTransactionRef", [](auto& c) {
            c.property("currency", &Candidate::currency_)
                .property("exchangeRate", &Candidate::exchangeRate_)
                .property("homeAmount", &Candidate::homeAmount_)
                .property("isARPaid", &Candidate::isARPaid_)
                .property("isAPPaid", &Candidate::isAPPaid_)
                .property("isDeposited", &Candidate::isDeposited_);
        });

namespace {

using ZKPDTXJSONValues::amountOf;
using ZKPDTXJSONValues::flagOf;

const char* yesNo(bool flag) { return flag ? "YES" : "NO"; }

}  // namespace

void ZKPDTXServiceFindMatchTransactionRef::entityFromNextGenMap(const base::Dictionary& map) {
    ZKPDTXLinkedTransactionRef::entityFromNextGenMap(map);
    // The code sits one level down, as in {"currencyType": {"isoCode": "USD"}}. An object without
    // a text code clears currency_, while a map without such an object leaves the former value in
    // place.
    if (const base::Value* currency = map.find(ZKP_NG_DTX_CURRENCY_TYPE); currency && currency->isDictionary()) {
        const base::Value* code = currency->asDictionary()->find(ZKP_NG_DTX_ISO_CODE);
        currency_ = code && code->asString() ? std::optional<std::string>(*code->asString()) : std::nullopt;
    }
    // These five are assigned on each call, so reading a second map into the same object replaces
    // the earlier values.
    exchangeRate_ = amountOf(map, ZKP_NG_DTX_EXCHANGE_RATE);
    homeAmount_ = amountOf(map, ZKP_NG_DTX_HOME_AMOUNT);
    isARPaid_ = flagOf(map, ZKP_NG_DTX_IS_AR_PAID);
    isAPPaid_ = flagOf(map, ZKP_NG_DTX_IS_AP_PAID);
    isDeposited_ = flagOf(map, ZKP_NG_DTX_IS_DEPOSITED);
}

std::shared_ptr<base::Object> ZKPDTXServiceFindMatchTransactionRef::copy() const {
    auto made = std::dynamic_pointer_cast<Candidate>(ZKPDTXLinkedTransactionRef::copy());
    // The cast succeeds when the base copy made an object of this class; otherwise null is
    // returned before a field is touched.
    if (!made) return nullptr;
    made->currency_ = currency_;
    made->exchangeRate_ = exchangeRate_;
    made->homeAmount_ = homeAmount_;
    made->isARPaid_ = isARPaid_;
    made->isAPPaid_ = isAPPaid_;
    made->isDeposited_ = isDeposited_;
    return made;
}

std::string ZKPDTXServiceFindMatchTransactionRef::description() const {
    // An absent amount is passed as an empty base::Value, so one format serves both cases. The
    // arguments must keep the order of the marks.
    return base::format("#ZKPDTXServiceFindMatchTransactionRef: [currency=%@; exchangeRate=%@; homeAmount=%@; "
                        "isARPaid=%@; isAPPaid=%@; isDeposited=%@]: %@",
                        currency_, exchangeRate_ ? base::Value(*exchangeRate_) : base::Value(),
                        homeAmount_ ? base::Value(*homeAmount_) : base::Value(), std::string(yesNo(isARPaid_)),
                        std::string(yesNo(isAPPaid_)), std::string(yesNo(isDeposited_)),
                        ZKPDTXLinkedTransactionRef::description());
}
