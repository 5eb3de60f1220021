/*
 * Plays the part of a server for the demo company by finishing most operations locally and
 * reporting them as if a transfer had taken place. Uploads stamp the entity, write it through the
 * financial data provider and then tell the delegate, while refreshes and list fetches go straight
 * to the notice. Documents are the exception: they are downloaded on a background queue, written
 * to the cache folder and reported from the main queue. The delayed notices all pass through
 * notifyDelegate or notifyDelegateOfFailure, which keep the fetcher alive until they have run.
 */
#include "data_provider/ZKPDemoDataFetcher.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"
#include "net/ZKPHTTPConnection.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"

namespace {

// The initializer runs for its side effect, registering the class under its name as a
// ZKPDataFetcher subclass; the bool merely gives it something to initialize.
const bool kRegistered = [] {
    base::ClassBuilder<ZKPDemoDataFetcher, ZKPDataFetcher>::lazy("ZKPDemoDataFetcher", [](auto&) {});
    return true;
}();

constexpr std::string_view kDocumentPreviewFileName = "document_preview.pdf";
// Octal 0600 lets only the owning user read and write the file.
constexpr unsigned kPrivateFileMode = 0600;

// Gives null both for a null pointer and for an object of another class, so one test in the
// callers covers both cases.
std::shared_ptr<ZKPEntityBase> asEntity(const ZKPDataFetcherProtocol::Entity& object) {
    return std::dynamic_pointer_cast<ZKPEntityBase>(object);
}

}  // namespace

std::shared_ptr<ZKPDemoDataFetcher> ZKPDemoDataFetcher::dataFetcher() {
    (void)kRegistered;
    return std::make_shared<ZKPDemoDataFetcher>();
}

// shared_from_this needs an object already owned by a shared_ptr and throws std::bad_weak_ptr
// otherwise, so fetchers must be created through dataFetcher() or make_shared and this must not be
// called from a constructor.
std::shared_ptr<ZKPDemoDataFetcher> ZKPDemoDataFetcher::demoSelf() {
    return std::static_pointer_cast<ZKPDemoDataFetcher>(shared_from_this());
}

// ---- Steps

void ZKPDemoDataFetcher::fixupEntity(const Entity& entity) {
    auto e = asEntity(entity);
    if (!e) return;
    // A single token serves as both ids and, below, as the transaction id of the lines, which ties
    // them to their parent.
    const std::string id = ZKPUtilities::generateUniqueToken();
    e->setInternalId(id);
    e->setExternalId(id);
    // The clock is read once so that the create and last-update times are exactly equal on a new
    // entity.
    const base::Date now = base::Clock::now();
    e->setCreateTime(now);
    e->setLastUpdateTime(now);
    if (auto transaction = std::dynamic_pointer_cast<ZKPTransaction>(e)) {
        for (const auto& line : transaction->lineItems()) {
            // Null entries in the line list are skipped rather than dereferenced.
            if (!line) continue;
            line->setInternalId(ZKPUtilities::generateUniqueToken());
            line->setTxnId(id);
        }
    }
}

void ZKPDemoDataFetcher::updateEntity(const Entity& entity) {
    if (auto e = asEntity(entity)) e->setLastUpdateTime(base::Clock::now());
}

void ZKPDemoDataFetcher::saveEntity(const Entity& entity) {
    auto e = asEntity(entity);
    if (!e) return;
    // Without a provider the write is skipped, but both notices below still go out; only an object
    // that is not an entity ends the method without them.
    if (auto provider = ZKPFinancialDataProvider::sharedInstance())
        (void)provider->updateEntitiesCache({e}, nullptr);  // the demo reports no failure
    ZKPNotificationHelper::post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr);
    ZKPNotificationHelper::post(ZKPN_DATA_RELOAD_REQUIRED, nullptr);
}

void ZKPDemoDataFetcher::notifyDelegate(const Delegate& delegate, const Entity& data) {
    auto me = demoSelf();
    // The block holds its own references to the fetcher, the delegate and the data, so the caller
    // may drop all three during the delay.
    base::DispatchQueue::main()->after(kNoticeDelay, [me, delegate, data] {
        if (delegate) {
            delegate->fetcherReceivedData(me, data);
            delegate->fetcherCompletedDataTransfer(me);
        }
        // Posted outside the delegate test, so observers learn of the completion even when no
        // delegate was given.
        ZKPNotificationHelper::post(ZKPN_DATA_TRANSFER_COMPLETE, nullptr);
    });
}

void ZKPDemoDataFetcher::notifyDelegateOfFailure(const Delegate& delegate) {
    auto me = demoSelf();
    base::DispatchQueue::main()->after(kNoticeDelay, [me, delegate] {
        // Unlike the success path this posts no notification, so with a null delegate the failure
        // passes silently.
        if (delegate) delegate->fetcherDataTransferFailed(me, std::nullopt, false);
    });
}

// The order matters: the ids must be in place before the entity is written to the cache, and the
// write comes before the notice so that a delegate reading the cache finds the new state.
void ZKPDemoDataFetcher::fixupEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate) {
    fixupEntity(entity);
    saveEntity(entity);
    notifyDelegate(delegate, entity);
}

void ZKPDemoDataFetcher::updateEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate) {
    updateEntity(entity);
    saveEntity(entity);
    notifyDelegate(delegate, entity);
}

// ---- Refreshes and fetches

void ZKPDemoDataFetcher::refreshLocalCache(const Delegate& delegate) {
    // Set before the notice is queued, so the fetcher is already marked as a refresher when the
    // delegate is called with it.
    setRefresher(true);
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchAllNonTransactionEntities(const Delegate& delegate) {
    setRefresher(true);
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchAllTransactionEntities(const Delegate& delegate) {
    setRefresher(true);
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchEstimatesForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchPaidInvoices(const Delegate& delegate) { notifyDelegate(delegate, nullptr); }
void ZKPDemoDataFetcher::fetchPaidInvoicesForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchSalesReceiptsForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchEntityDetails(const Entity& entity, bool, const Delegate& delegate) {
    notifyDelegate(delegate, entity);
}
// The address is ignored, since each one resolves to the same fixed coordinate.
void ZKPDemoDataFetcher::fetchGeolocationWithAddress(const Entity&, const Delegate& delegate) {
    notifyDelegate(delegate,
                   std::make_shared<ZKPGeoLocation>(kDemoLocation.latitude, kDemoLocation.longitude));
}
void ZKPDemoDataFetcher::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}

// ---- Uploads

void ZKPDemoDataFetcher::uploadNewCustomer(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) {
    updateEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadNewInvoice(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadNewEstimate(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}

// ---- Documents

std::optional<std::string> ZKPDemoDataFetcher::sampleDocumentURL(const Entity& transaction) {
    auto config = ZKPAppConfig::sharedInstance();
    // The dynamic casts also turn a null transaction into null, so it falls through all three
    // tests and is logged as "nil".
    if (std::dynamic_pointer_cast<ZKPEstimate>(transaction)) return config->testDriveEstimatePDFUrl();
    if (std::dynamic_pointer_cast<ZKPInvoice>(transaction)) return config->testDriveInvoicePDFUrl();
    if (std::dynamic_pointer_cast<ZKPSalesReceipt>(transaction)) return config->testDriveSalesReceiptPDFUrl();
    ZKP_LOG_ERROR(base::format(kInvalidDocumentClassFormat,
                               transaction ? transaction->className() : std::string("nil")));
    return std::nullopt;
}

void ZKPDemoDataFetcher::generateDocumentZKDT(const Entity& transaction, const Delegate& delegate) {
    // Resolved before the delegate is asked, so an unsuitable class is logged even when the
    // transfer is then not allowed to start.
    const std::optional<std::string> url = sampleDocumentURL(transaction);
    auto me = demoSelf();
    if (!delegate || !delegate->fetcherCanStartDataTransfer(me)) return;
    // Checked only after leave was given, so a delegate that refused the transfer is not told of a
    // failure as well.
    if (!url || url->empty()) {
        notifyDelegateOfFailure(delegate);
        return;
    }
    const auto preview = ZKPUtilities::getApplicationCachesAbsolutePath(kDocumentPreviewFileName);
    if (!preview) {
        notifyDelegateOfFailure(delegate);
        return;
    }
    const std::string path = *preview;
    // The download blocks its thread for up to 10 s: never the caller's.
    base::DispatchQueue::global()->async([me, delegate, url = *url, path] {
        const std::optional<base::Data> document =
            ZKPHTTPConnection::make()->httpCall(url, kDocumentTimeoutSeconds);
        bool written = false;
        // An empty body counts as a failure, so it never replaces an earlier document.
        if (document && !document->empty()) {
            // Written beside the old file and renamed over it: a failure leaves the earlier document whole.
            auto result = base::Files::writeAtomically(path, *document, kPrivateFileMode);
            if (!result)
                ZKP_LOG_ERROR(
                    base::format("Could not write the sample document: %@", result.error().description()));
            written = result.has_value();
        }
        // Returns to the main queue first, and the notice methods then add their own delay: a
        // download that takes 2 s reaches the delegate after roughly 2.3 s. The path travels as a
        // string value, not the document's bytes.
        base::DispatchQueue::main()->async([me, delegate, path, written] {
            if (written)
                me->notifyDelegate(delegate, std::make_shared<ValueData>(base::Value(path)));
            else
                me->notifyDelegateOfFailure(delegate);
        });
    });
}

void ZKPDemoDataFetcher::generateDocument(const Entity& transaction, const Delegate& delegate) {
    generateDocumentZKDT(transaction, delegate);
}
