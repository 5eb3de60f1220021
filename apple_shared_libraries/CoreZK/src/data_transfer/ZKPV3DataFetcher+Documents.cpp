#include "data_transfer/ZKPV3DataFetcher.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_transfer/ZKPCompanyLogoManager.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPFinancialReportRequest.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "net/WQImageCache.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kDocumentPreviewFileName = "document_preview.pdf";
constexpr std::string_view kDownloadSuffix = ".download";
constexpr std::string_view kSchemalessDataFolder = "UnschematizedData";
constexpr std::string_view kRequestContextFinancialReport = "V3RequestContext_FinancialReportRequest";
constexpr std::uint64_t kCachePolicyOnDisk = 2;

std::mutex gRegisterPathMutex;
ZKPV3DataFetcher::RegisterDownloadPath gRegisterPath;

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

// ---- Downloads into files

void ZKPV3DataFetcher::setRegisterDownloadPath(RegisterDownloadPath path) {
    std::lock_guard lock(gRegisterPathMutex);
    gRegisterPath = std::move(path);
}

std::optional<std::string> ZKPV3DataFetcher::registerDownloadFilePath(const std::string& accountId) {
    RegisterDownloadPath path;
    {
        std::lock_guard lock(gRegisterPathMutex);
        path = gRegisterPath;
    }
    if (path) return path(accountId);
    const std::string name = "download" + std::string(ZKP_V3_UNSCHEMATIZED_REGISTER_DATA) + accountId;
    if (!base::Files::isSafeComponent(name)) return std::nullopt;
    return base::Files::pathInside(ZKPUtilities::getCachesAbsolutePath(kSchemalessDataFolder), name);
}

std::string ZKPV3DataFetcher::v3RegisterReportUrlForAccount(const ZKPEntityBase& account) {
    return base::format("%@/v3/company/%@/reports/register?accountid=%@", passThroughURL(), companyId(),
                        account.internalId().value_or(""));
}

std::shared_ptr<base::Operation> ZKPV3DataFetcher::fetchDocument(base::Dictionary request, const std::string& target,
                                                                 const Delegate& delegate) {
    const std::string download = target + std::string(kDownloadSuffix);
    {
        std::lock_guard lock(mutex_);
        documentTarget_ = target;
        documentDownload_ = download;
    }
    const auto folder = std::filesystem::path(target).parent_path();
    if (!folder.empty()) (void)base::Files::createDirectory(folder.string());  // a failure shows as a failed write
    request.set("fileName", base::Value(download));
    setIsDocumentFetch(true);
    setClientDelegate(delegate);
    return fetchData(std::move(request));
}

bool ZKPV3DataFetcher::finishDocumentDownload() {
    std::optional<std::string> target, download;
    {
        std::lock_guard lock(mutex_);
        target = documentTarget_;
        download = documentDownload_;
    }
    if (!target || !download) return true;
    std::error_code error;
    std::filesystem::rename(*download, *target, error);
    if (error) {
        ZKP_LOG_ERROR(base::format("Could not move the download into place: %@", error.message()));
        (void)base::Files::remove(*download);  // what is left of it is of no use
        return false;
    }
    return true;
}

ZKPDataFetcherProtocol::Entity ZKPV3DataFetcher::fetchRegisterForAccount(const Entity& accountObject,
                                                                         const Delegate& delegate) {
    auto account = std::dynamic_pointer_cast<ZKPEntityBase>(accountObject);
    if (!account) return nullptr;
    const auto path = registerDownloadFilePath(account->internalId().value_or(""));
    if (!path) {
        ZKP_LOG_ERROR("No download file for the register of this account");
        return nullptr;
    }
    const std::string url = v3RegisterReportUrlForAccount(*account);
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    request.set("headers", jsonHeaders());
    // The protocol's result is an object, which a request operation is not: the outcome travels through the
    // delegate alone.
    (void)fetchDocument(std::move(request), *path, delegate);
    return nullptr;
}

void ZKPV3DataFetcher::generateDocument(const Entity& transactionObject, const Delegate& delegate) {
    auto transaction = std::dynamic_pointer_cast<ZKPTransaction>(transactionObject);
    const auto url = transaction ? v3ServicePDFGenURLForTransaction(*transaction) : std::nullopt;
    if (!url) {
        // No document of this kind: nothing is sent, and the transfer fails.
        setClientDelegate(delegate);
        failTransfer(base::Error(*ZKPError::errorWithCode(ZKPError::kServerErrorCode)), false);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        requestURL_ = *url;
    }
    base::Dictionary request;
    request.set("url", base::Value(*url));
    request.set("authorized", base::Value(true));
    (void)fetchDocument(std::move(request), ZKPUtilities::getDocumentsAbsolutePath(kDocumentPreviewFileName), delegate);
}

// ---- E-mail

std::optional<std::string> ZKPV3DataFetcher::v3SendEmailUrlForTransaction(const ZKPEntityBase* transaction) {
    std::string kind;
    if (dynamic_cast<const ZKPInvoice*>(transaction))
        kind = "invoice";
    else if (dynamic_cast<const ZKPSalesReceipt*>(transaction))
        kind = "salesreceipt";
    else if (dynamic_cast<const ZKPEstimate*>(transaction))
        kind = "estimate";
    else {
        ZKP_LOG_ERROR(base::format("Send Emailfor this type of transaction is not yet supported: %@",
                                   transaction ? transaction->className() : std::string("(null)")));
        return std::nullopt;
    }
    return base::format("%@/v3/company/%@/%@/%@/send", passThroughURL(), companyId(), kind,
                        transaction->internalId().value_or(""));
}

std::optional<std::string> ZKPV3DataFetcher::jsonPayloadForEmailingTransaction(
    const ZKPEntityBase* transaction, const std::optional<std::string>& subject, const std::optional<std::string>& message) {
    auto* sales = dynamic_cast<const ZKPSalesTransaction*>(transaction);
    if (!sales || !sales->transactionEmailAddress() || sales->transactionEmailAddress()->empty() || !subject || !message)
        return std::nullopt;
    base::Dictionary body;
    body.set("DeliveryAddress", base::Value(base::Dictionary{{"Address", base::Value(*sales->transactionEmailAddress())}}));
    body.set("EmailMessage", base::Value(base::Dictionary{{"Subject", base::Value(*subject)},
                                                          {"Message", base::Value(*message)}}));
    body.set("SyncToken", sales->syncToken() ? base::Value(*sales->syncToken()) : base::Value());
    if (auto* invoice = dynamic_cast<const ZKPInvoice*>(sales)) {
        auto provider = ZKPFinancialDataProvider::sharedInstance();
        auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
        if (preferences && preferences->eTransactionEnabled() && preferences->eTransactionPaymentEnabled()) {
            body.set("AllowOnlineACHPayment", base::Value(invoice->allowOnlineACHPayment()));
            body.set("AllowOnlineCreditCardPayment", base::Value(invoice->allowOnlineCreditCardPayment()));
        }
    }
    return getJSONString(base::Value(std::move(body)));
}

void ZKPV3DataFetcher::emailTransaction(const Entity& transactionObject, const std::string& subject,
                                        const std::string& message, const Delegate& delegate) {
    auto transaction = std::dynamic_pointer_cast<ZKPEntityBase>(transactionObject);
    const auto url = v3SendEmailUrlForTransaction(transaction.get());
    if (!url) return;
    {
        std::lock_guard lock(mutex_);
        requestURL_ = *url;
    }
    const auto payload = jsonPayloadForEmailingTransaction(transaction.get(), subject, message);
    if (!payload) return;
    base::Dictionary request;
    request.set("url", base::Value(*url));
    request.set("authorized", base::Value(true));
    request.set("headers", jsonHeaders());
    request.set("payload", base::Value(*payload));
    setClientDelegate(delegate);
    (void)fetchData(std::move(request));  // the outcome reaches this fetcher as the request's delegate
}

// ---- Report

void ZKPV3DataFetcher::fetchFinancialReport(const Entity& requestObject, const Delegate& delegate) {
    auto report = std::dynamic_pointer_cast<ZKPFinancialReportRequest>(requestObject);
    if (!report) return;
    setRequestContext(base::Dictionary{
        {std::string(kRequestContextFinancialReport), base::Value(std::static_pointer_cast<base::Object>(report))}});
    const std::string url = report->generateReportRequestUrl().value_or("");
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    request.set("headers", jsonHeaders());
    setClientDelegate(delegate);
    (void)fetchData(std::move(request));  // the outcome reaches this fetcher as the request's delegate
}

// ---- Company logo and payment link

void ZKPV3DataFetcher::fetchCompanyLogoUrl(const Delegate& delegate) { performCompanyLogoUrlOperation(delegate, false); }

void ZKPV3DataFetcher::deleteCompanyLogo(const Delegate& delegate) {
    if (auto cache = WQImageCache::sharedInstance()) cache->removeCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo());
    performCompanyLogoUrlOperation(delegate, true);
}

void ZKPV3DataFetcher::performCompanyLogoUrlOperation(const Delegate& delegate, bool isDelete) {
    const std::string url = v3ServiceCompanyLogoUrl(isDelete);
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    setClientDelegate(delegate);
    (void)fetchData(std::move(request));  // the outcome reaches this fetcher as the request's delegate
}

void ZKPV3DataFetcher::uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName,
                                            const Delegate& delegate) {
    const base::Data* data = imageData.asData();
    if (!data) return;
    if (auto cache = WQImageCache::sharedInstance()) {
        cache->removeCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo());
        cache->storeSyncCachedResponseForIdentifier(ZKPCompanyLogoManager::tempCacheKeyForCompanyLogo(), *data, kCachePolicyOnDisk);
    }
    setClientDelegate(delegate);
    obtainTaskTicket();
    if (auto client = ZKPTavrikHTTPClient::sharedInstance())
        (void)client->uploadCompanyLogo(*data, fileName,
                                        std::static_pointer_cast<ZKPRESTServiceDelegate>(shared_from_this()));
}

void ZKPV3DataFetcher::getOvrPaymentLink(const Entity& transactionObject, const Delegate& delegate) {
    auto transaction = std::dynamic_pointer_cast<ZKPSalesTransaction>(transactionObject);
    if (!transaction) return;
    const std::string url = v3ServiceOvrPaymentGenURLForTransaction(*transaction);
    {
        std::lock_guard lock(mutex_);
        requestURL_ = url;
    }
    base::Dictionary request;
    request.set("url", base::Value(url));
    request.set("authorized", base::Value(true));
    setClientDelegate(delegate);
    (void)fetchData(std::move(request));  // the outcome reaches this fetcher as the request's delegate
}
