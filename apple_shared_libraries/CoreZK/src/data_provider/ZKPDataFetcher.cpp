/*
 * Sends one transfer through the REST service, parses the XML reply, stores its entities in the
 * local cache and reports to a delegate. continueDataTransfer fills operationParams_ and sends;
 * operationSucceeded hands the body to the data handler queue, where parseData sets one of the two
 * response fields; processOperationResponse or processFileDownloadResponse then takes over on the
 * main thread. updateLocalCache removes finished operations from the request, and whatever remains
 * there makes the cycle send again with higher page numbers. Response fields are cleared before
 * each send and written before the hop to the main thread, so the main-thread steps must stay
 * after parsing. Failures end in failTransfer, which, like the completion steps, drops the
 * fetcher's hold on itself.
 */
#include "data_provider/ZKPDataFetcher.h"

#include <algorithm>
#include <typeinfo>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPEntityFetchParams.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsTransaction.h"
#include "error_handling/ZKPError.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/protocol/ZKPFeedbackOperation.h"
#include "model/protocol/ZKPGeocodeOperation.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPOperationResponse.h"
#include "model/protocol/ZKPResponseError.h"
#include "model/protocol/ZKPZKOperationResult.h"
#include "model/protocol/ZKPZKReadOperation.h"
#include "net/ZKPRESTService.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// Initialised with the file's other statics, which registers the class under its name; the
// constructor mentions the constant only so that it counts as used.
const bool kRegistered = [] {
    base::ClassBuilder<ZKPDataFetcher>::lazy("ZKPDataFetcher", [](auto&) {});
    return true;
}();

// Keys of operationParams_, except "service", which goes inside the nested "queryParams"
// dictionary.
constexpr std::string_view kDelegateKey = "delegate";
constexpr std::string_view kPayloadKey = "payload";
constexpr std::string_view kQueryParamsKey = "queryParams";
constexpr std::string_view kServiceKey = "service";
constexpr std::string_view kFileNameKey = "fileName";
// Put into a response error when the REST service reports code -2.
constexpr std::int32_t kConnectionFailedCode = 21;
// Put into a response error when a v2 read comes back without a transaction.
constexpr std::int32_t kNoTransactionCode = 1035;

// Throws instead of returning a status, so a step called from the wrong thread stops before it
// touches the cache or the delegate.
void assertMainThread() {
    if (!base::Thread::isMainThread())
        throw base::InternalInconsistency(std::string(ZKPDataFetcher::kMainThreadAssertion));
}

base::Error plainError(std::int64_t code) { return base::Error(*ZKPError::errorWithCode(code)); }

// Gives nullopt for operations that carry no entity type, such as those that are not entity
// operations; hasMorePagesToFetch then looks up parameters under an empty name.
std::optional<std::string> entityTypeOf(const ZKPOperation& operation) {
    if (const auto* entityOperation = dynamic_cast<const ZKPZKEntityOperation*>(&operation))
        return entityOperation->type;
    return std::nullopt;
}

// The type a non-entity result reports among the updated entity types: its class name.
std::optional<std::string> entityTypeForChangeNotifications(
    const std::shared_ptr<ZKPOperationResult>& result) {
    // The casts give null for a null result, so callers may pass one and get nullopt. Entity
    // results also fall through to nullopt, because updateLocalCache has already listed their
    // types.
    if (auto geocode = std::dynamic_pointer_cast<ZKPGeocodeOperationResult>(result))
        return geocode->entityTypeForChangeNotifications();
    if (auto feedback = std::dynamic_pointer_cast<ZKPFeedbackOperationResult>(result))
        return feedback->entityTypeForChangeNotifications();
    if (auto eligibility = std::dynamic_pointer_cast<ZKPNetPromoterSurveyEligibilityOperationResult>(result))
        return eligibility->entityTypeForChangeNotifications();
    return std::nullopt;
}

// Delegate callbacks take a base::Object pointer, so booleans, dictionaries, arrays and raw bytes
// have to be wrapped before they are handed over.
std::shared_ptr<base::Object> boxed(base::Value value) {
    return std::make_shared<ZKPDataFetcher::ValueData>(std::move(value));
}

}  // namespace

// ---- Class operations

std::shared_ptr<ZKPDataFetcher> ZKPDataFetcher::dataFetcher() { return std::make_shared<ZKPDataFetcher>(); }

std::shared_ptr<base::DispatchQueue> ZKPDataFetcher::dataHandlerQueue() {
    // The function-local static is initialised once even when several threads ask first. If no
    // serial queue can be made, the main queue stands in, so parsing still runs, only on the main
    // thread.
    static const std::shared_ptr<base::DispatchQueue> queue = [] {
        auto made = base::DispatchQueue::serial("ZKPDataFetcher.dataHandler");
        return made ? made : base::DispatchQueue::main();
    }();
    return queue;
}

std::shared_ptr<ZKPUpdatedEntitiesList> ZKPDataFetcher::updatedEntitiesListFromTypes(const Types& types) {
    auto list = std::make_shared<ZKPUpdatedEntitiesList>();
    for (const std::string& type : types) list->addEntityType(type);
    return list;
}

// A missing provider counts as a first fetch, since no stored time can be read. The answer changes
// once updateLastUpdatedTime stores a mark, so paging decisions must be made before that call.
bool ZKPDataFetcher::isFirstTimeFetchingEntity(const std::optional<std::string>& type) {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    return !provider || !provider->getLastUpdateTimeFor(type);
}

// The configured size acts as a ceiling on n: with 100 configured, asking for 300 gives 100 and
// asking for 2 gives 2.
std::int32_t ZKPDataFetcher::minOfEntitiesPerFetch(std::int32_t n) {
    return std::min(n, ZKPEntityFetchParams::configuredPageSize("maxEntitiesPerFetch"));
}

// The listed types must be added first: the lookups below dereference their results without a null
// check. These parameters are shared by all fetchers, so constructing one resets page sizes and
// flags for the others too.
void ZKPDataFetcher::refreshFetchParams() {
    ZKPEntityFetchParams::addParamsForEntities({"term", "taxcode", "sales_tax", "customer_msg", "discount",
                                                "companyPreferences", "payment_method", "customer", "item",
                                                "account", "invoice", "sales_receipt", "template", "estimate",
                                                "item_group_component", "payment"});
    ZKPEntityFetchParams::getParamsForEntity("customer")
        ->setMaxEntitiesPerPage(ZKPEntityFetchParams::configuredPageSize("maxCustomersPerFetch"));
    ZKPEntityFetchParams::getParamsForEntity("item")->setMaxEntitiesPerPage(
        ZKPEntityFetchParams::configuredPageSize("maxItemsPerFetch"));
    ZKPEntityFetchParams::getParamsForEntity("companyPreferences")
        ->setMaxEntitiesPerPage(minOfEntitiesPerFetch(2));
    // "job" is not in the list above; it gets parameters only when the informant reports jobs
    // enabled, so its entry is created here instead of looked up.
    if (auto informant = ZKPEnablingInformant::configured(); informant && informant->isJobsEnabled())
        ZKPEntityFetchParams::addParamsForEntity("job")->setMaxEntitiesPerPage(
            ZKPEntityFetchParams::configuredPageSize("maxJobsPerFetch"));
    // Transaction types get at most 300 rows a page, or fewer if the configured maximum is lower,
    // and are marked as thin objects.
    for (std::string_view type : {"invoice", "sales_receipt", "estimate", "payment"}) {
        auto params = ZKPEntityFetchParams::getParamsForEntity(type);
        params->setMaxEntitiesPerPage(minOfEntitiesPerFetch(300));
        params->setThinObjects(true);
    }
    // With this off, hasMorePagesToFetch stops a payment read after its first page for as long as
    // no last update time is stored. Once there is one, later payment reads page normally.
    ZKPEntityFetchParams::getParamsForEntity("payment")->setFirstTimePaging(false);
}

// Without a context or a current realm the result still ends in the slash, with nothing after it.
// It is read once, in the constructor, so a later change of realm does not alter the URL of an
// existing fetcher.
std::string ZKPDataFetcher::defaultOperationsURL() {
    auto context = ZKPAppContext::sharedInstance();
    const std::optional<std::string> realmId = context ? context->currentRealmId() : std::nullopt;
    return ZKPAppConfig::sharedInstance()->getEntitiesUrl() + "/" + realmId.value_or("");
}

// ---- Life

ZKPDataFetcher::ZKPDataFetcher() : uniqueId_(ZKPUtilities::generateUniqueToken()) {
    (void)kRegistered;
    refreshFetchParams();
    operationParams_.set("url", base::Value(defaultOperationsURL()));
    operationParams_.set("authorized", base::Value(true));
    // The "delegate" entry, the fetcher itself, is set when the transfer is sent: no shared owner exists
    // before the constructor returns.
    dynamicCacheDelegate_ = ZKPFinancialDataProvider::sharedInstance();
}

ZKPDataFetcher::~ZKPDataFetcher() {
    // The ticket is kept across all pages and given back only here, so background time lasts as
    // long as the fetcher does.
    if (backgroundTaskTicket_) backgroundTaskTicket_->releaseTicket();
    // A document download that never took its place leaves no file behind.
    if (const std::string* download = operationParams_.get(kFileNameKey).asString();
        download && downloadTarget_)
        (void)base::Files::remove(*download);  // a missing file is no error
}

std::shared_ptr<ZKPDataFetcherProtocol> ZKPDataFetcher::self() {
    return std::static_pointer_cast<ZKPDataFetcherProtocol>(shared_from_this());
}

// ---- The transfer cycle

void ZKPDataFetcher::performDataTransfer() {
    // A missing delegate counts as a refusal. The check is made once per transfer; later pages go
    // straight to continueDataTransfer and do not ask again.
    auto client = delegate();
    if (client && client->fetcherCanStartDataTransfer(self())) continueDataTransfer();
}

// The delegate must be set before performDataTransfer, which asks it for permission. Creating a
// request also makes isNVSv2Operation false, so a payload set earlier is not sent.
void ZKPDataFetcher::performOperation(const OperationPtr& operation, const Delegate& delegate) {
    setDelegate(delegate);
    operationRequest_ = std::make_shared<ZKPOperationRequest>();
    operationRequest_->addOperation(operation);
    performDataTransfer();
}

void ZKPDataFetcher::performCurrentOperation(const OperationPtr& operation, const Delegate& delegate) {
    // Remembered apart from the request because updateLocalCache removes finished operations from
    // it, while processOperationResponse still needs this one to find its result.
    currentOperation_ = operation;
    performOperation(operation, delegate);
}

// Runs once per page, on the same operationParams_, so each step here must be repeatable. Entries
// set by the caller, such as "fileName" or extra query parameters, survive from page to page.
void ZKPDataFetcher::continueDataTransfer() {
    auto service = ZKPRESTService::sharedInstance();
    obtainTaskTicket();
    prepareTimers();
    // Either the v2 payload or the operation request is sent, never both. If neither exists the
    // "payload" entry is left as it was.
    std::shared_ptr<base::Object> body =
        isNVSv2Operation() ? payload_ : std::static_pointer_cast<base::Object>(operationRequest_);
    if (body) operationParams_.set(std::string(kPayloadKey), base::Value(body));
    if (!operationParams_.contains(kQueryParamsKey))
        operationParams_.set(std::string(kQueryParamsKey), base::Value(base::Dictionary{}));
    // Works on a copy that is stored back below, so query parameters already present are kept. An
    // entry that is not a dictionary is replaced by an empty one.
    base::Dictionary query = operationParams_.get(kQueryParamsKey).asDictionary()
                                 ? *operationParams_.get(kQueryParamsKey).asDictionary()
                                 : base::Dictionary{};
    auto context = ZKPAppContext::sharedInstance();
    // Read again for each send, so the service name follows the realm current at that moment; a
    // name left from an earlier send is removed when there is none now.
    auto realm = context ? context->currentRealm() : nullptr;
    // A company whose service has neither known name is sent without the key.
    if (auto name = realm ? realm->serviceName() : std::nullopt)
        query.set(std::string(kServiceKey), base::Value(*name));
    else
        query.remove(kServiceKey);
    operationParams_.set(std::string(kQueryParamsKey), base::Value(std::move(query)));
    // The fetcher now owns a reference to itself through its own parameters. That keeps it alive
    // until the reply comes, and makes removeDelegateEntry necessary at every end, or it would
    // never be destroyed.
    operationParams_.set(std::string(kDelegateKey),
                         base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    // parseData writes only one of these two fields, and processOperationResponse checks both for
    // errors. Without the reset, an error from an earlier send could fail the new one.
    operationResponse_.reset();
    nvsOperationResponse_.reset();
    (void)service->performOperation(operationParams_);  // the outcome reaches the delegate entry
}

// Reuses the ticket on later pages, so a transfer of many pages holds a single one.
void ZKPDataFetcher::obtainTaskTicket() {
    if (!backgroundTaskTicket_) backgroundTaskTicket_ = std::make_shared<ZKPBackgroundTaskTicket>();
}

void ZKPDataFetcher::prepareTimers() {
    // The request timer is created once and spans all pages; the page timer restarts with each
    // send.
    if (!requestTimer_) requestTimer_ = ZKPPerformanceTimer::timer();
    pageFetchTimer_ = ZKPPerformanceTimer::timer();
}

// An operation request takes precedence: the payload counts only while there is none. Sending,
// parsing and processing all branch on this test, so the request and payload must not be swapped
// while a transfer runs.
bool ZKPDataFetcher::isNVSv2Operation() const {
    return !operationRequest_ && std::dynamic_pointer_cast<ZKPNvsOperation>(payload_) != nullptr;
}

// ---- REST delegate

void ZKPDataFetcher::operationSucceeded(std::optional<base::Data> body) {
    // The reply's invoices are made while it is parsed, off the main thread: they take the company's
    // defaults read here.
    dataHandlerQueue()->async(
        [me = shared_from_this(), body, defaults = ZKPInvoice::CompanyDefaults::current()]() mutable {
            // The scope has to outlive the parsing inside the next call, since invoices are built
            // there.
            ZKPInvoice::CompanyDefaultsScope scope(defaults);
            processNetworkData(std::move(me), body);
        });
}

// Codes 503, -2 and 404 are turned into errors; any other code reaches the delegate with no error
// object, only the log line above records it. The delegate is told from a later main queue task,
// not from inside this call.
void ZKPDataFetcher::operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) {
    ZKP_LOG_ERROR(base::format("Data transfer failed with code: %@", std::to_string(code)));
    std::optional<base::Error> error;
    if (code == 503) {
        // Only a 503 passes its response headers on to the error; a 404 yields the same kind of
        // error without them.
        const std::optional<base::Dictionary> info =
            headers ? std::optional(headers->dictionary()) : std::nullopt;
        error = transferError(ZKPServiceUnavailableResponseError::errorWithResponseHeaders(info));
    } else if (code == -2) {
        auto response = std::make_shared<ZKPResponseError>();
        response->errorCode = kConnectionFailedCode;
        error = transferError(response);
    } else if (code == 404) {
        error = transferError(ZKPServiceUnavailableResponseError::errorWithResponseHeaders(std::nullopt));
    }
    auto me = shared_from_this();
    base::DispatchQueue::main()->async([me, error] { me->failTransfer(error, false); });
}

void ZKPDataFetcher::operationCancelled() {
    // The captured pointer keeps the fetcher alive until the queued task runs. A cancellation
    // carries no error; the flag tells the delegate what happened.
    auto me = shared_from_this();
    base::DispatchQueue::main()->async([me] { me->failTransfer(std::nullopt, true); });
}

// ---- Parsing (data handler queue)

void ZKPDataFetcher::processNetworkData(std::shared_ptr<ZKPDataFetcher> me,
                                        const std::optional<base::Data>& data) {
    // The hold moves on to the main thread: once the transfer has ended there, nothing else keeps it.
    if (me->operationParams_.contains(kFileNameKey)) {
        // The body is parsed even for a download, because an error reply arrives as XML and shows
        // up in operationResponse_. A body that does not parse leaves the response null, and the
        // download goes on.
        me->parseData(data);
        base::DispatchQueue::main()->async(
            [me = std::move(me), data] { me->processFileDownloadResponse(data); });
        return;
    }
    if (me->pageFetchTimer_) me->pageFetchTimer_->log(std::string("Fetching a page of data"));
    me->parseData(data);
    // Queued only after parsing is done, so the main thread finds the response fields already set.
    // The pointer is moved so that the last reference is not dropped on this queue.
    base::DispatchQueue::main()->async([me = std::move(me)] { me->processOperationResponse(); });
}

// A missing body or a failed parse leaves the response null without raising anything;
// processOperationResponse later turns that null into kUnreadableReplyCode.
void ZKPDataFetcher::parseData(const std::optional<base::Data>& data) {
    auto timer = ZKPPerformanceTimer::timer();
    std::optional<std::string_view> text;
    // The view points into the caller's data, which must stay alive until parsing ends.
    if (data) text = data->view();
    if (isNVSv2Operation()) {
        // The payload names the class its reply should be parsed into; when it names none, the
        // response stays null.
        const base::Class* responseClass =
            std::static_pointer_cast<ZKPNvsOperation>(payload_)->responseKlass();
        nvsOperationResponse_ =
            responseClass && text
                ? std::dynamic_pointer_cast<ZKPNvsOperationResponse>(parseXMLData(*responseClass, text))
                : nullptr;
    } else {
        operationResponse_ = text ? std::dynamic_pointer_cast<ZKPOperationResponse>(
                                        parseXMLData(ZKPOperationResponse::runtimeClass, text))
                                  : nullptr;
    }
    timer->log(std::string("Parsing"));
}

// ---- Processing (main thread)

void ZKPDataFetcher::processOperationResponse() {
    assertMainThread();
    // Delegate callbacks may release the fetcher and the end of the transfer drops its own hold,
    // so this local reference keeps it valid until the method returns.
    auto me = shared_from_this();
    // Server errors are checked before anything is cached, so a reply that reports one writes no
    // entities.
    if ((operationResponse_ && operationResponse_->error) ||
        (nvsOperationResponse_ && nvsOperationResponse_->error())) {
        handleOperationResponseError();
        return;
    }
    if (isNVSv2Operation()) {
        if (!nvsOperationResponse_) {
            ZKP_LOG_ERROR(std::string("The v2 reply could not be read."));
            failTransfer(plainError(kUnreadableReplyCode), false);
            return;
        }
        // A v2 modification is not written to the cache here. The delegate gets a new transaction
        // holding just the internal id, or no id if the reply lacks one.
        if (auto modify = std::dynamic_pointer_cast<ZKPNvsModOperationResult>(nvsOperationResponse_)) {
            auto transaction = std::make_shared<ZKPTransaction>();
            auto object = modify->entities() ? modify->entities()->responseObject() : nullptr;
            if (object && object->id()) transaction->setInternalId(object->id()->zkpId());
            dataFetchComplete(transaction, {});
            return;
        }
        if (auto read = std::dynamic_pointer_cast<ZKPNvsTxnReadOperationResponse>(nvsOperationResponse_)) {
            // An empty list and a null first entry are treated alike: both fail with code 1035.
            if (read->entities().empty() || !read->entities().front()) {
                auto error = std::make_shared<ZKPResponseError>();
                error->errorCode = kNoTransactionCode;
                failTransfer(transferError(error), false);
                return;
            }
            const auto& dto = read->entities().front();
            std::shared_ptr<ZKPEntityBase> model = dto->zkpTransaction();
            // The two causes get different codes: a transaction that yields no model fails with 8,
            // one the cache refuses with 5000.
            if (!model || !updateLocalCacheForEntities({model})) {
                failTransfer(plainError(model ? kCacheWriteFailedCode : kUnreadableReplyCode), false);
                return;
            }
            // Both forms are passed on: "zkp" is the model just cached, "dto" the v2 object it was
            // made from.
            base::Dictionary data;
            data.set("zkp", base::Value(std::static_pointer_cast<base::Object>(model)));
            data.set("dto", base::Value(std::static_pointer_cast<base::Object>(dto)));
            dataFetchComplete(boxed(base::Value(std::move(data))), {});
            return;
        }
        ZKP_LOG_ERROR(base::format("Encountered unexpected NVS response of class %@!",
                                   nvsOperationResponse_->className()));
        failTransfer(plainError(kUnreadableReplyCode), false);
        return;
    }
    if (!operationResponse_) {
        ZKP_LOG_ERROR(std::string("The operation reply could not be read."));
        failTransfer(plainError(kUnreadableReplyCode), false);
        return;
    }
    // Must run before the request is examined below, since it removes finished operations and so
    // decides whether another page is sent.
    Types types = updateLocalCache();
    if (cacheWriteFailed_) {
        failTransfer(plainError(kCacheWriteFailedCode), false);
        return;
    }
    std::shared_ptr<ZKPOperationResult> result =
        currentOperation_ ? operationResponse_->getResultFor(*currentOperation_) : nullptr;
    std::shared_ptr<base::Object> data = getEntityFromOperationResult(result);
    // An entity result without entities for the current operation ends as a failure with no error
    // object, so a read that matches zero rows does not reach dataFetchComplete.
    if (!data && std::dynamic_pointer_cast<ZKPZKOperationResult>(result)) {
        failTransfer(std::nullopt, false);
        return;
    }
    // Reached when there is no current operation or the reply has no result for it. The first
    // result then stands in, mainly to supply a type for notifications; for geocoding the whole
    // response is handed over, so the delegate can read several results.
    if (!data && !result && !operationResponse_->operationResults.empty()) {
        result = operationResponse_->operationResults.front();
        if (result && typeid(*result) == typeid(ZKPGeocodeOperationResult)) data = operationResponse_;
    }
    if (auto type = entityTypeForChangeNotifications(result)) types.push_back(*type);
    // Operations still in the request have pages left. With the request empty or absent, the
    // transfer is complete.
    if (operationRequest_ && !operationRequest_->operations().empty())
        dataPageReceived(data, types);
    else
        dataFetchComplete(data, types);
}

ZKPDataFetcher::Types ZKPDataFetcher::updateLocalCache() {
    Types types;
    if (!operationRequest_) return types;
    // Held as a copy, because removeOperation changes the request's own list while this loop is
    // running.
    const auto operations = operationRequest_->operations();
    for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
        const OperationPtr& operation = *it;
        if (!operation) continue;
        auto result = operationResponse_ ? operationResponse_->getResultFor(*operation) : nullptr;
        auto entityResult = std::dynamic_pointer_cast<ZKPZKOperationResult>(result);
        if (entityResult && !entityResult->entities.empty()) {
            // Objects that are not model entities are skipped; the result's type is still reported
            // if the write succeeds, even when this list ends up empty.
            EntityList entities;
            for (const auto& object : entityResult->entities)
                if (auto entity = std::dynamic_pointer_cast<ZKPEntityBase>(object))
                    entities.push_back(entity);
            // Stops at the first refusal. Operations handled earlier in this loop keep their
            // writes and any marks they moved.
            if (!updateLocalCacheForEntities(entities)) {
                // The mark stays where it was, so that these rows are fetched again.
                cacheWriteFailed_ = true;
                return types;
            }
            types.push_back(entityResult->type.value_or(""));
        }
        // A read whose result is missing or of another kind is finished, and moves no mark.
        if (!entityResult || !hasMorePagesToFetch(*operation, result)) {
            if (entityResult && operation->usesUpdateTime())
                updateLastUpdatedTime(entityResult->lastUpdateTime, entityResult->type);
            operationRequest_->removeOperation(operation);
        }
    }
    return types;
}

// The cache writer is held weakly, and if it is gone this counts as a refused write. Conflicts
// pile up over all pages and reach the delegate together at the end.
bool ZKPDataFetcher::updateLocalCacheForEntities(const EntityList& entities) {
    auto cache = dynamicCacheDelegate();
    if (!cache) return false;
    EntityList conflicts;
    const bool written = cache->updateEntitiesCache(entities, &conflicts);
    conflictingEntities_.insert(conflictingEntities_.end(), conflicts.begin(), conflicts.end());
    return written;
}

bool ZKPDataFetcher::hasMorePagesToFetch(const ZKPOperation& operation,
                                         const std::shared_ptr<ZKPOperationResult>& result) const {
    // The operation itself judges from its result whether more data exists; the parameters can
    // only cut that short.
    if (!operation.hasMoreDataToFetch(result)) return false;
    const std::optional<std::string> type = entityTypeOf(operation);
    auto params = ZKPEntityFetchParams::getParamsForEntity(type.value_or(""));
    // For payments, firstTimePaging is off: with no stored time this gives false or false, so
    // reading stops after one page; with a stored time it gives false or true, and paging goes on.
    return (params && params->firstTimePaging()) || !isFirstTimeFetchingEntity(type);
}

void ZKPDataFetcher::updateLastUpdatedTime(const std::optional<base::Date>& time,
                                           const std::optional<std::string>& type) {
    if (!time) return;
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return;
    const std::optional<base::Date> stored = provider->getLastUpdateTimeFor(type);
    // The mark only moves forward. With 10:00 stored, a reply stamped 09:55 or 10:00 changes
    // nothing, while 10:05 replaces it.
    if (stored && *time <= *stored) return;
    (void)provider->setLastUpdateTimeFor(type, time,
                                         base::Clock::now());  // a mark not kept reads again later
}

// Null means there is nothing to hand over, and processOperationResponse treats that differently
// by kind: an entity result fails the transfer, others may still complete without data.
std::shared_ptr<base::Object> ZKPDataFetcher::getEntityFromOperationResult(
    const std::shared_ptr<ZKPOperationResult>& result) {
    if (!result) return nullptr;
    // Only the first entity is returned, even if the page holds more; the rest reach the app
    // through the cache and the notifications.
    if (auto entityResult = std::dynamic_pointer_cast<ZKPZKOperationResult>(result))
        return entityResult->entities.empty() ? nullptr : entityResult->entities.front();
    // Unlike the cast above, these comparisons need the exact class, so a subclass of one of these
    // results gives null.
    const std::type_info& kind = typeid(*result);
    if (kind == typeid(ZKPGeocodeOperationResult))
        return std::static_pointer_cast<ZKPGeocodeOperationResult>(result)->geocode;
    if (kind == typeid(ZKPFeedbackOperationResult))
        return boxed(base::Value(std::static_pointer_cast<ZKPFeedbackOperationResult>(result)->success));
    if (kind == typeid(ZKPNetPromoterSurveyEligibilityOperationResult))
        return std::static_pointer_cast<ZKPNetPromoterSurveyEligibilityOperationResult>(result)->surveyInfo;
    if (kind == typeid(ZKPNetPromoterSurveyOperationResult))
        return boxed(
            base::Value(std::static_pointer_cast<ZKPNetPromoterSurveyOperationResult>(result)->success));
    return nullptr;
}

// Reports a page that is not the last: the delegate receives data but no completion call, and the
// "delegate" entry stays, since the transfer goes on.
void ZKPDataFetcher::dataPageReceived(const std::shared_ptr<base::Object>& data, const Types& types) {
    assertMainThread();
    auto list = updatedEntitiesListFromTypes(types);
    ZKPNotificationHelper::post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
    ZKPNotificationHelper::post(ZKPN_DATA_RELOAD_REQUIRED, list);
    if (auto client = delegate()) client->fetcherReceivedData(self(), data);
    operationResponse_.reset();
    // Must come before the next send, or the same page would be requested again.
    incrementOperationsPageIndex();
    continueDataTransfer();
}

void ZKPDataFetcher::incrementOperationsPageIndex() {
    if (!operationRequest_) return;
    for (const auto& operation : operationRequest_->operations()) {
        // Finished reads have already left the request, so only those with pages remaining
        // advance, for instance from page 1 to page 2. Operations that do not use an update time,
        // or reads without paging info, are sent again unchanged.
        if (!operation || !operation->usesUpdateTime()) continue;
        if (auto read = std::dynamic_pointer_cast<ZKPZKReadOperation>(operation); read && read->pagingInfo)
            read->pagingInfo->page += 1;
    }
}

void ZKPDataFetcher::dataFetchComplete(const std::shared_ptr<base::Object>& data, const Types& types) {
    assertMainThread();
    // Keeps the fetcher alive through the callbacks and past removeDelegateEntry, either of which
    // may drop the last other reference.
    auto me = shared_from_this();
    if (requestTimer_) requestTimer_->log(std::string("Entire data fetch, parse and update"));
    auto list = updatedEntitiesListFromTypes(types);
    // Posted before the delegate is called, so listeners learn that their memory cache may be
    // stale before the client reacts to the new data. The reload notice waits until the client has
    // been told of completion.
    ZKPNotificationHelper::post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
    if (auto client = delegate()) {
        client->fetcherReceivedData(self(), data);
        // Conflicts do not fail the transfer. They are reported in one call, after the data and
        // before completion, and only if there are some.
        if (!conflictingEntities_.empty()) {
            base::Array conflicts;
            for (const auto& entity : conflictingEntities_)
                conflicts.push_back(base::Value(std::static_pointer_cast<base::Object>(entity)));
            client->fetcherDataTransferHadConflicts(self(), boxed(base::Value(std::move(conflicts))));
        }
        client->fetcherCompletedDataTransfer(self());
    }
    removeDelegateEntry();
    ZKPNotificationHelper::post(ZKPN_DATA_RELOAD_REQUIRED, list);
}

void ZKPDataFetcher::processFileDownloadResponse(const std::optional<base::Data>& data) {
    assertMainThread();
    auto me = shared_from_this();
    if (operationResponse_ && operationResponse_->error) {
        handleOperationResponseError();
        return;
    }
    // The file is put in its final place before the delegate hears of the data; if that fails, the
    // transfer ends with no error object and nothing is cached.
    if (!finishFileDownload()) {
        failTransfer(std::nullopt, false);
        return;
    }
    (void)updateLocalCache();
    // The downloaded file is already in place at this point, so a refused cache write fails the
    // transfer without undoing the move.
    if (cacheWriteFailed_) {
        failTransfer(plainError(kCacheWriteFailedCode), false);
        return;
    }
    // Taken once and held, so the same client gets both the data and the completion call. This
    // path posts no cache or reload notifications.
    auto client = delegate();
    if (client) client->fetcherReceivedData(self(), data ? boxed(base::Value(*data)) : nullptr);
    // Same order as in dataPageReceived: page numbers go up before the next send.
    if (operationRequest_ && !operationRequest_->operations().empty()) {
        incrementOperationsPageIndex();
        operationResponse_.reset();
        continueDataTransfer();
        return;
    }
    if (client) client->fetcherCompletedDataTransfer(self());
    removeDelegateEntry();
}

// ---- Failures

void ZKPDataFetcher::handleOperationResponseError() {
    assertMainThread();
    std::shared_ptr<ZKPResponseErrorBase> error;
    // A v2 error wins over one in the operation response. It may still yield no response error, in
    // which case 0 is logged and the delegate gets no error object.
    if (nvsOperationResponse_ && nvsOperationResponse_->error())
        error = nvsOperationResponse_->error()->responseError();
    else if (operationResponse_)
        error = operationResponse_->error;
    ZKP_LOG_ERROR(base::format("Fetch returned server error code: %d\terror message: %@",
                               error ? error->errorCode : 0, error ? error->errorMessage : std::nullopt));
    failTransfer(error ? std::optional(transferError(error)) : std::nullopt, false);
}

// Posts no notifications and does not report collected conflicts. Pages cached before the failure
// stay cached.
void ZKPDataFetcher::failTransfer(const std::optional<base::Error>& error, bool wasCancelled) {
    auto me = shared_from_this();
    if (auto client = delegate()) client->fetcherDataTransferFailed(self(), error, wasCancelled);
    removeDelegateEntry();
}

// Breaks the fetcher's reference to itself, so callers hold a local pointer across this call.
// Removing it twice does no harm to the other entries.
void ZKPDataFetcher::removeDelegateEntry() { operationParams_.remove(kDelegateKey); }

base::Error ZKPDataFetcher::transferError(const std::shared_ptr<ZKPResponseErrorBase>& responseError) {
    std::shared_ptr<ZKPError> client = responseError ? responseError->clientError() : nullptr;
    // Falls back to the general server error code when there is no response error or it maps to no
    // client error, so callers always get an error.
    base::Error error = client ? base::Error(*client) : plainError(ZKPError::kServerErrorCode);
    // The original response error travels along in the user info, so a delegate can still read the
    // server's own code and message.
    if (responseError)
        error.userInfo().set(std::string(ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY),
                             base::Value(std::static_pointer_cast<base::Object>(responseError)));
    return error;
}
