/*
 * Builds the fetcher's requests for documents, e-mail, reports, the company logo and payment
 * links. Most methods work out a URL, record it in requestURL_ under mutex_, fill a request
 * dictionary, set the client delegate and pass the dictionary to fetchData; the logo upload goes
 * straight to the HTTP client instead. Documents take two steps: fetchDocument records the paths
 * and directs the reply into a temporary file, and finishDocumentDownload later checks that file
 * and moves it over the target. Until that move succeeds, the earlier document stays in place.
 */
#include "data_transfer/ZKPV3DataFetcher.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPV3ResponseProcessor.h"
#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"
#include "data_provider/data_accessor/ZKPUnschematizedRegisterDataAccessor.h"
#include "data_transfer/ZKPCompanyLogoManager.h"
#include "data_transfer/ZKPV3Error.h"
#include "data_transfer/ZKPV3ResponseError.h"
#include "error_handling/TavrikResponseDTO.h"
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
// Appended to the target path, so the temporary file sits in the target's own folder and the final
// rename does not have to cross file systems.
constexpr std::string_view kDownloadSuffix = ".download";
constexpr std::string_view kRequestContextFinancialReport = "V3RequestContext_FinancialReportRequest";
constexpr std::uint64_t kCachePolicyOnDisk = 2;

// Without a configuration the result is empty, and a URL built from it starts at "/v3/company".
std::string passThroughURL() {
    auto config = ZKPAppConfig::sharedInstance();
    return config ? config->kexPassThroughURL() : std::string();
}

// No context or no current realm gives an empty string, which leaves an empty path segment in the
// URL instead of stopping the caller.
std::string companyId() {
    auto context = ZKPAppContext::sharedInstance();
    return context ? context->currentRealmId().value_or("") : std::string();
}

// Used for the register, e-mail and report requests; the PDF, logo address and payment link
// requests are sent without these headers.
base::Value jsonHeaders() {
    return base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")},
                                        {"Accept", base::Value("application/json")}});
}

// The first bytes of a downloaded file: enough to know a PDF and to read a service error.
constexpr std::size_t kDocumentHeadBytes = 64 * 1024;
// A PDF reader looks for the header within the first 1024 bytes.
constexpr std::size_t kPDFHeaderWindow = 1024;

// Reads at most kDocumentHeadBytes, then shrinks the buffer to the bytes that really arrived: a
// 300-byte file gives 300 characters. A file that cannot be opened gives an empty string, which
// isPDFHead then rejects.
std::string fileHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kDocumentHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// The whole five-character marker must lie inside the window, so it can start at offset 1019 at
// the latest. Leading bytes before the marker are accepted, and an empty head simply gives false.
bool isPDFHead(std::string_view head) {
    return head.substr(0, kPDFHeaderWindow).find("%PDF-") != std::string_view::npos;
}

// The service's error in a reply that is not the document; the parsing marker when it holds none.
std::shared_ptr<ZKPV3ResponseError> documentReplyError(std::string_view body) {
    ZKPV3ResponseError::V3Errors errors;
    // The body is only the head of the file, so a longer reply is cut before it gets here.
    // Whatever does not yield a fault with errors falls through to the marker below.
    if (auto envelope = TavrikResponseDTO::parseSerializedTavrikResponse(body); envelope && envelope->fault)
        for (const auto& dto : envelope->fault->errors) {
            if (!dto) continue;
            auto error = std::make_shared<ZKPV3Error>();
            error->setCode(dto->code);
            error->setField(dto->element);
            error->setMessage(dto->message);
            error->setDetail(dto->detail);
            errors.push_back(std::move(error));
        }
    // Guarantees that the returned error holds at least one entry, so callers can log and report
    // it without handling an empty list.
    if (errors.empty()) {
        auto marker = std::make_shared<ZKPV3Error>();
        marker->setCode(std::string(ZKP_V3_RESPONSE_PARSING_ERROR));
        marker->setMessage(std::string("The document reply is not a PDF"));
        errors.push_back(std::move(marker));
    }
    auto error = std::make_shared<ZKPV3ResponseError>();
    error->setV3Errors(std::move(errors));
    return error;
}

// One description per line, with the line break added only between entries; a null entry shows as
// "nil".
std::string errorsText(const ZKPV3ResponseError& error) {
    std::string text;
    for (const auto& v3 : error.v3Errors()) text += (text.empty() ? "" : "\n") + (v3 ? v3->description() : "nil");
    return text;
}

}  // namespace

// ---- Downloads into files

std::optional<std::string> ZKPV3DataFetcher::registerDownloadFilePath(const std::string& accountId) {
    return ZKPUnschematizedDataAccessor::downloadFilePathForDataType(ZKPUnschematizedRegisterDataAccessor().dataType(),
                                                                     accountId);
}

// For account id 42 the URL ends in "reports/register?accountid=42"; an account without an id
// leaves the value empty.
std::string ZKPV3DataFetcher::v3RegisterReportUrlForAccount(const ZKPEntityBase& account) {
    return base::format("%@/v3/company/%@/reports/register?accountid=%@", passThroughURL(), companyId(),
                        account.internalId().value_or(""));
}

// Starts a download whose result is put in place later by finishDocumentDownload. The fetcher
// remembers a single target, so a second call replaces the paths and the PDF flag of the first.
// The returned operation is the one fetchData gives.
std::shared_ptr<base::Operation> ZKPV3DataFetcher::fetchDocument(base::Dictionary request, const std::string& target,
                                                                 const Delegate& delegate, bool isPDF) {
    const std::string download = target + std::string(kDownloadSuffix);
    {
        // Recorded before the request starts, because finishDocumentDownload reads these three
        // fields once the reply is in. The lock covers only the assignments and is released before
        // the other calls.
        std::lock_guard lock(mutex_);
        documentTarget_ = target;
        documentDownload_ = download;
        documentIsPDF_ = isPDF;
    }
    const auto folder = std::filesystem::path(target).parent_path();
    if (!folder.empty()) (void)base::Files::createDirectory(folder.string());  // a failure shows as a failed write
    // The reply is directed to the temporary path, not to the target, so a failed or partial
    // transfer does not overwrite the existing document.
    request.set("fileName", base::Value(download));
    setIsDocumentFetch(true);
    setClientDelegate(delegate);
    return fetchData(std::move(request));
}

// Checks the finished download and moves it over the target. Returns nullopt on success, and also
// when no document was recorded; otherwise returns the error for the transfer, with the temporary
// file removed as far as possible.
std::optional<base::Error> ZKPV3DataFetcher::finishDocumentDownload() {
    std::optional<std::string> target, download;
    bool isPDF = false;
    {
        // Copies the fields out so that the file work below runs without holding the lock.
        std::lock_guard lock(mutex_);
        target = documentTarget_;
        download = documentDownload_;
        isPDF = documentIsPDF_;
    }
    if (!target || !download) return std::nullopt;
    // Only documents requested as PDF are checked. A register download skips this block and is
    // moved into place whatever it contains.
    if (isPDF) {
        const std::string head = fileHead(*download);
        if (!isPDFHead(head)) {
            (void)base::Files::remove(*download);  // not the document: the previous one stays
            // The head is already in memory, so the error can still be read from it after the file
            // has been removed.
            auto error = documentReplyError(head);
            ZKP_LOG_ERROR("The document reply is not a PDF:\n" + errorsText(*error));
            return transferError(error);
        }
    }
    std::error_code error;
    // The error_code overload reports a failure through its argument instead of throwing. On
    // success the target name refers to the new file, replacing any earlier one.
    std::filesystem::rename(*download, *target, error);
    if (error) {
        ZKP_LOG_ERROR(base::format("Could not move the download into place: %@", error.message()));
        (void)base::Files::remove(*download);  // what is left of it is of no use
        return base::Error(*ZKPError::errorWithCode(ZKPError::kServerErrorCode));
    }
    return std::nullopt;
}

// Downloads an account's register into the file that belongs to that account. Returns null,
// without starting a request, when the object is not an entity or no path is available for it.
std::shared_ptr<base::Operation> ZKPV3DataFetcher::fetchRegisterForAccount(const Entity& accountObject,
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
    // The last argument is false because a register is not a PDF; with true,
    // finishDocumentDownload would reject and delete it.
    return fetchDocument(std::move(request), *path, delegate, false);
}

// Requests the PDF of a transaction and keeps it as the preview file. An object of another type
// gives a null transaction and so no URL, which ends in the same failure as a kind without a PDF.
void ZKPV3DataFetcher::generateDocument(const Entity& transactionObject, const Delegate& delegate) {
    auto transaction = std::dynamic_pointer_cast<ZKPTransaction>(transactionObject);
    const auto url = transaction ? v3ServicePDFGenURLForTransaction(*transaction) : std::nullopt;
    // The client's own file: each document replaces the one before, never a file of the user's.
    const auto preview = ZKPUtilities::getApplicationCachesAbsolutePath(kDocumentPreviewFileName);
    if (!url || !preview) {
        // No document of this kind, or nowhere of the client's own to keep it: nothing is sent, and the
        // transfer fails.
        setClientDelegate(delegate);
        // The delegate is set just before this, so the failure goes to the client of this call and
        // not to one left from an earlier request.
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
    (void)fetchDocument(std::move(request), *preview, delegate, true);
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

// Builds the JSON body, or returns nullopt if the object is not a sales transaction, has no e-mail
// address, or lacks a subject or message. An empty address is refused, but an empty subject or
// message is accepted as long as it is present.
std::optional<std::string> ZKPV3DataFetcher::jsonPayloadForEmailingTransaction(
    const ZKPEntityBase* transaction, const std::optional<std::string>& subject, const std::optional<std::string>& message) {
    auto* sales = dynamic_cast<const ZKPSalesTransaction*>(transaction);
    if (!sales || !sales->transactionEmailAddress() || sales->transactionEmailAddress()->empty() || !subject || !message)
        return std::nullopt;
    base::Dictionary body;
    body.set("DeliveryAddress", base::Value(base::Dictionary{{"Address", base::Value(*sales->transactionEmailAddress())}}));
    body.set("EmailMessage", base::Value(base::Dictionary{{"Subject", base::Value(*subject)},
                                                          {"Message", base::Value(*message)}}));
    // The member is written even when the transaction has no token; it then holds an empty
    // base::Value.
    body.set("SyncToken", sales->syncToken() ? base::Value(*sales->syncToken()) : base::Value());
    if (auto* invoice = dynamic_cast<const ZKPInvoice*>(sales)) {
        auto provider = ZKPFinancialDataProvider::sharedInstance();
        auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
        // The online payment choices are sent only for invoices, and only when both preferences
        // are on. Otherwise the two members are left out altogether, which is not the same as
        // sending false.
        if (preferences && preferences->eTransactionEnabled() && preferences->eTransactionPaymentEnabled()) {
            body.set("AllowOnlineACHPayment", base::Value(invoice->allowOnlineACHPayment()));
            body.set("AllowOnlineCreditCardPayment", base::Value(invoice->allowOnlineCreditCardPayment()));
        }
    }
    return getJSONString(base::Value(std::move(body)));
}

// Sends the e-mail request only when both the URL and the payload can be built. In the other cases
// it returns early, with nothing sent and the client delegate left as it was.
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
    // The report object travels in the request context under its own key. The context has to be
    // set before fetchData starts the request it belongs to.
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

// Drops the cached logo before the request goes out, so the old image is gone from the cache even
// if the deletion later fails.
void ZKPV3DataFetcher::deleteCompanyLogo(const Delegate& delegate) {
    if (auto cache = WQImageCache::sharedInstance()) cache->removeCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo());
    performCompanyLogoUrlOperation(delegate, true);
}

// Shared by fetching and deleting: the flag only selects the URL, and the request is otherwise
// built the same way.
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

// Uploads the image bytes directly through the HTTP client, without a request dictionary or
// requestURL_. A value that holds no binary data ends the call before the cache is touched.
void ZKPV3DataFetcher::uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName,
                                            const Delegate& delegate) {
    const base::Data* data = imageData.asData();
    if (!data) return;
    if (auto cache = WQImageCache::sharedInstance()) {
        // The current logo's entry is removed and the new image is stored under the separate
        // temporary key, both before the upload starts. The image is therefore not filed as the
        // company's logo while the outcome is still unknown.
        cache->removeCachedResponseForIdentifier(ZKPCompanyLogoManager::cacheKeyForCompanyLogo());
        cache->storeSyncCachedResponseForIdentifier(ZKPCompanyLogoManager::tempCacheKeyForCompanyLogo(), *data, kCachePolicyOnDisk);
    }
    setClientDelegate(delegate);
    // This path does not go through fetchData, so the ticket is taken here, before the client
    // starts the upload.
    obtainTaskTicket();
    if (auto client = ZKPTavrikHTTPClient::sharedInstance())
        (void)client->uploadCompanyLogo(*data, fileName,
                                        std::static_pointer_cast<ZKPRESTServiceDelegate>(shared_from_this()));
}

// Requests a payment link for a sales transaction; an object of any other type, or null, returns
// without a request and without changing the delegate.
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
