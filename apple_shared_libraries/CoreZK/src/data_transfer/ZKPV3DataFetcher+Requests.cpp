#include "data_transfer/ZKPV3DataFetcher.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kDeleteOperation = "?operation=delete";

std::string passThroughURL() {
    auto config = ZKPAppConfig::sharedInstance();
    return config ? config->kexPassThroughURL() : std::string();
}

std::string companyId() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId().value_or("") : std::string();
}

base::Value jsonHeaders() {
    return base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")},
                                        {"Accept", base::Value("application/json")}});
}

}  // namespace

// ---- Service addresses

std::string ZKPV3DataFetcher::v3ServiceAttachableURL() {
    auto config = ZKPAppConfig::sharedInstance();
    return base::format("%@/attachable", config ? config->v3ServiceBaseURL() : std::string());
}

std::string ZKPV3DataFetcher::taxProductServiceURL() {
    return base::format("%@/productservice/v1/globaltax/%@", passThroughURL(), companyId());
}

std::optional<std::string> ZKPV3DataFetcher::v3PaymentURLForTransaction(const ZKPTransaction& transaction) {
    const std::string type = transaction.v3EntityType();
    std::string word;
    if (type == "Payment")
        word = "payment";
    else if (type == ZKP_V3_SALES_RECEIPT)
        word = "salesreceipt";
    else
        return std::nullopt;
    auto config = ZKPAppConfig::sharedInstance();
    return base::format("%@zkp/payment/v3/%@", config ? config->getServerUrl().value_or("") : std::string(), word);
}

std::optional<std::string> ZKPV3DataFetcher::documentSubPathForTransaction(const ZKPTransaction* transaction) {
    if (dynamic_cast<const ZKPInvoice*>(transaction)) return "invoice-document";
    if (dynamic_cast<const ZKPSalesReceipt*>(transaction)) return "sales-receipt-document";
    if (dynamic_cast<const ZKPEstimate*>(transaction)) return "estimate-document";
    ZKP_LOG_ERROR(base::format("PDF generate for this type of transaction is not yet supported: %@",
                               transaction ? transaction->className() : std::string("(null)")));
    return std::nullopt;
}

std::optional<std::string> ZKPV3DataFetcher::v3ServicePDFGenURLForTransaction(const ZKPTransaction& transaction) {
    auto subPath = documentSubPathForTransaction(&transaction);
    if (!subPath) return std::nullopt;
    return base::format("%@/resource/%@/v2/%@/%@", passThroughURL(), *subPath, companyId(),
                        transaction.internalId().value_or(""));
}

std::string ZKPV3DataFetcher::v3ServiceOvrPaymentGenURLForTransaction(const ZKPSalesTransaction& transaction) {
    const auto& customer = transaction.customer();
    return base::format("%@/productservice/v1/ovrlink/%@/%@/%@", passThroughURL(), companyId(),
                        customer ? customer->internalId().value_or("") : std::string(),
                        transaction.internalId().value_or(""));
}

std::string ZKPV3DataFetcher::v3ServiceCompanyLogoUrl(bool isDelete) {
    std::string url = base::format("%@/productservice/v1/logo/%@", passThroughURL(), companyId());
    if (isDelete) url += kDeleteOperation;
    return url;
}

// ---- Single requests

void ZKPV3DataFetcher::performAttachableUpdate(const std::shared_ptr<ZKPAttachable>& attachable,
                                               const Delegate& delegate, bool isDelete) {
    setClientDelegate(delegate);
    base::Dictionary map;
    if (attachable) attachable->toV3Map(map);
    obtainTaskTicket();
    std::string url = v3ServiceAttachableURL();
    if (isDelete) url += kDeleteOperation;
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    request.set("headers", jsonHeaders());
    request.set("payload", base::Value(getJSONString(base::Value(std::move(map))).value_or("{}")));
    request.set("delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    if (auto service = ZKPRESTService::sharedInstance())
        (void)service->performOperation(request);  // the outcome reaches this fetcher as the request's delegate
}

void ZKPV3DataFetcher::refreshTaxAgencies(const base::Value&) {
    getDataFromURL(base::format("%@/taxagencies", taxProductServiceURL()), std::nullopt);
}

void ZKPV3DataFetcher::getDataFromURL(const std::string& url, const std::optional<base::Dictionary>& headers) {
    obtainTaskTicket();
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    if (headers) request.set("headers", base::Value(*headers));
    request.set("delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    if (auto service = ZKPRESTService::sharedInstance())
        (void)service->performOperation(request);  // the outcome reaches this fetcher as the request's delegate
}
