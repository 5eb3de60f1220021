#include "zkw/services/VexoService.h"

#include <atomic>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Strings.h"
#include "base/Unarchiver.h"
#include "login/SecurityUtil.h"
#include "net/HTTPURLResponse.h"
#include "net/URLError.h"
#include "net/URLSession.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/String+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKWCommon.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"
#include "zkw/search/VexoNameSearchService.h"
#include "zkw/search/VexoTransactionSearchService.h"
#include "zkw/services/CreateCompanyService.h"
#include "base/HTMLUtil.h"
#include "zkw/services/VAVAccountsService.h"
#include "zkw/services/VAVTransactionsService.h"
#include "zkw/services/VexoActivityFeedService.h"
#include "zkw/services/VexoDashboardInsightsService.h"

namespace {

constexpr std::string_view kInvalidCollectionException = "InvalidCollectionFromIdException";
constexpr std::string_view kDefaultFailureText = "We were unable to access your data. Please try again in a moment.";

base::Error vexoError(std::int64_t code, std::string description, base::Dictionary extra = {}) {
    extra.set(std::string(base::kLocalizedDescriptionKey), base::Value(std::move(description)));
    return base::Error(std::string(VexoServiceErrorDomain), code, std::move(extra));
}

void trackException(const std::string& exception, const std::string& className, const std::string& selector) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackException(exception, className, selector);
}

// One session for every services-platform call; its own serial queue runs the completions.
const std::shared_ptr<net::URLSession>& session() {
    static const std::shared_ptr<net::URLSession> shared = net::URLSession::make();
    return shared;
}

std::string currentRealmId() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    return realm && realm->id() ? *realm->id() : std::string();
}

// The dictionary of a property list file; none when missing or of another shape.
std::optional<base::Dictionary> readConfiguration(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    auto value = base::PropertyList::readFile(*path);
    if (!value || !value->isDictionary()) return std::nullopt;
    return *value->asDictionary();
}

}  // namespace

void VexoService::callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate, bool useCache) {
    callServiceWithDelegate(delegate, std::nullopt, std::nullopt, std::nullopt, useCache);
}

void VexoService::callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate,
                                          const std::optional<base::Data>& httpBody,
                                          const std::optional<std::string>& httpMethod,
                                          const std::optional<base::Dictionary>& newHeaders, bool useCache) {
    if (useCache) {
        if (auto cached = loadCachedServiceResponse()) {
            returnData(cached, delegate);
            return;
        }
    }
    callServiceWithDelegate(delegate, httpBody, httpMethod, newHeaders);
}

void VexoService::callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate,
                                          const std::optional<base::Data>& httpBody,
                                          const std::optional<std::string>& httpMethod,
                                          const std::optional<base::Dictionary>& newHeaders) {
    const auto endpoint = getEndpoint();
    if (!endpoint) {
        returnError(vexoError(kVexoServiceNoEndpointError, "getEndpoint returned nil"), delegate);
        return;
    }
    const std::string gateway = URLDataFetchManager::sharedInstance()->getAPIGatewayURL().value_or("");
    const auto url = gateway.empty() ? std::nullopt : net::URL::parse(gateway + *endpoint);
    if (!url) {
        returnError(net::URLError::make(net::URLErrorBadURL, std::nullopt), delegate);
        return;
    }
    if (!isTrustedGateway(gateway)) {
        ZKP_LOG_ERROR(base::format("%@ not called: the gateway is not an https host of the service", className()));
        returnError(vexoError(kVexoServiceUntrustedGatewayError, "The services gateway is not an https host of the service"),
                    delegate);
        return;
    }

    net::URLRequest request(*url);
    request.setTimeoutInterval(kRequestTimeout);
    request = OAuthManager::sharedInstance()->addWebAuthorizationHeaders(request, currentRealmId());
    request = addTavrikTrackingHeaders(request);
    if (httpBody) request.setHTTPBody(*httpBody);
    if (httpMethod) request.setHTTPMethod(*httpMethod);
    if (newHeaders) {
        for (const auto& [name, value] : *newHeaders) request.setValue(value.stringValue(), name);
    }

    // The time-out runs on base::Clock so that it holds whatever the transport does.
    struct Pending {
        std::atomic<bool> timedOut{false};
        std::weak_ptr<net::URLSessionTask> task;
    };
    auto pending = std::make_shared<Pending>();
    auto self = shared_from_this();
    const net::URL failingURL = *url;
    // The delegate is a movable copy: the completion hands it to the main thread, so the network thread
    // never drops its last reference (a window and its web view would then close off the main thread).
    auto task = session()->dataTask(std::move(request), [self, delegate = delegate, pending, failingURL](
                                                            base::Data data, std::shared_ptr<net::URLResponse> response,
                                                            std::optional<base::Error> error) mutable {
        if (error && pending->timedOut.load() && net::URLError::is(*error, net::URLErrorCancelled))
            error = net::URLError::make(net::URLErrorTimedOut, failingURL);
        self->handleCompletion(std::move(delegate), data, response, std::move(error));
    });
    pending->task = task;
    task->resume();
    base::DispatchQueue::global()->after(kRequestTimeout, [pending] {
        auto running = pending->task.lock();
        if (!running || running->state() == net::URLSessionTask::State::Completed) return;
        pending->timedOut = true;
        running->cancel();
    });
}

void VexoService::handleCompletion(std::shared_ptr<VexoServiceDelegate> delegate, const base::Data& data,
                                   const std::shared_ptr<net::URLResponse>& response, std::optional<base::Error> error) {
    if (error) {
        returnError(*error, std::move(delegate));
        return;
    }
    const auto http = net::asHTTP(response);
    if (http) {
        (void)ZKWCommon::saveZKWVersionAndCheckForChange(*http);  // records the version; the change is the web's
        if (!isSuccessStatusCode(http->statusCode())) {
            base::Dictionary info{{std::string(VexoServiceHTTPStatusCodeKey), base::Value(std::int64_t(http->statusCode()))},
                                  {std::string(base::kFailingURLStringKey), base::Value(http->url().absoluteString())}};
            returnError(base::Error(className(), http->statusCode(), std::move(info)), std::move(delegate));
            return;
        }
    }
    const std::string_view text = data.view();
    if (!base::isValidUtf8(text)) {
        ZKP_LOG_ERROR(base::format(
            "Bad data - could not decode a json string from the response.\nResponse data text encoding: %@\nHTTP response code: %ld",
            response && response->textEncodingName() ? *response->textEncodingName() : std::string("(null)"),
            static_cast<long>(http ? http->statusCode() : 0)));
        returnError(vexoError(kVexoServiceDecodeError, localized("JSON.DATA.DECODE.ERROR.MESSAGE", kDefaultFailureText)),
                    std::move(delegate));
        return;
    }
    auto json = parseBody(text);
    if (!json) {
        returnError(json.error(), std::move(delegate));
        return;
    }
    auto processed = processResponse(std::make_shared<VexoServiceResponse>(std::move(*json), className()));
    if (!processed) {
        returnError(processed.error(), std::move(delegate));
        return;
    }
    (*processed)->setIsFromMockService(false);
    cacheServiceResponse(*processed);
    returnData(*processed, std::move(delegate));
}

std::expected<base::Value, base::Error> VexoService::parseBody(std::string_view text) const {
    // Entities are decoded in the parsed texts, so that an escaped quote stays inside its string.
    auto parsed = base::JSON::read(text);
    if (!parsed) return std::unexpected(parsed.error());
    return base::HTMLUtil::unescapeStringValues(*parsed);
}

void VexoService::callMockService(const std::shared_ptr<VexoServiceDelegate>& delegate) {
    base::Value json(base::Array{base::Value(
        base::Dictionary{{"message", base::Value("Mock data has not been defined for this service")}})});
    if (const auto path = getMockDataPath()) {
        auto data = base::Files::readFile(*path);
        if (!data) {
            returnError(data.error(), delegate);
            return;
        }
        const std::string_view text = data->view();
        if (!base::isValidUtf8(text)) {
            returnError(vexoError(kVexoServiceDecodeError, localized("JSON.DATA.DECODE.ERROR.MESSAGE", kDefaultFailureText)),
                        delegate);
            return;
        }
        auto parsed = parseBody(text);
        if (!parsed) {
            returnError(parsed.error(), delegate);
            return;
        }
        json = std::move(*parsed);
    }
    auto processed = processResponse(std::make_shared<VexoServiceResponse>(std::move(json), className(), true));
    if (!processed) {
        returnError(processed.error(), delegate);
        return;
    }
    returnData(*processed, delegate, false);
}

std::optional<std::string> VexoService::getEndpoint() { return std::nullopt; }

std::string VexoService::getRequestURLString() {
    const std::string gateway = URLDataFetchManager::sharedInstance()->getAPIGatewayURL().value_or("");
    const std::string endpoint = getEndpoint().value_or("");
    if (gateway.empty() || endpoint.empty()) return "";
    return gateway + endpoint;
}

VexoService::ProcessorBlock VexoService::getProcessorBlock() {
    return [](const VexoServiceResponse& response) { return base::Value(dictionaryFromObject(response.json())); };
}

std::expected<std::shared_ptr<VexoServiceResponse>, base::Error>
VexoService::processResponse(const std::shared_ptr<VexoServiceResponse>& response) {
    auto model = processObject(*response, getProcessorBlock());
    if (!model) return std::unexpected(model.error());
    response->setModel(std::move(*model));
    return response;
}

std::expected<base::Value, base::Error> VexoService::processObject(const VexoServiceResponse& object,
                                                                   const ProcessorBlock& block) {
    if (!block) return base::Value();
    std::string name;
    std::string reason;
    try {
        return block(object);
    } catch (const VexoServiceException& exception) {
        name = exception.name();
        reason = exception.what();
    } catch (const std::exception& exception) {
        name = "std::exception";
        reason = exception.what();
    }
    ZKP_LOG_WARNING(base::format("Exception thrown while processing object: %@\nException: %@\nReason: %@",
                                 object.description(), name, reason));
    trackException(name + ": " + reason, "VexoService", "processObject:withBlock:error:");
    base::Dictionary info{{std::string(VexoServiceProcessingExceptionErrorKey),
                           base::Value(base::Dictionary{{"name", base::Value(name)}, {"reason", base::Value(reason)}})}};
    return std::unexpected(vexoError(kVexoServiceProcessingError,
                                     localized("JSON.DATA.PROCESSING.ERROR.MESSAGE", kDefaultFailureText), std::move(info)));
}

const base::Array& VexoService::arrayFromObject(const base::Value& object) {
    if (const auto* array = object.asArray()) return *array;
    throw VexoServiceException(std::string(kInvalidCollectionException),
                               base::format("Object %@ is not an array.", ZKPUtilities::shapeDescription(object)));
}

const base::Dictionary& VexoService::dictionaryFromObject(const base::Value& object) {
    if (const auto* dictionary = object.asDictionary()) return *dictionary;
    throw VexoServiceException(std::string(kInvalidCollectionException),
                               base::format("Object %@ is not a dictionary.", ZKPUtilities::shapeDescription(object)));
}

std::optional<std::string> VexoService::cachePath() {
    const auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
    if (!folder) {
        ZKP_LOG_ERROR("cacheURL is nil. Is the user logged in?");
        return std::nullopt;
    }
    return *folder + "/" + base::format(kCacheFileFormat, className());
}

void VexoService::cacheServiceResponse(const std::shared_ptr<VexoServiceResponse>& response) {
    response->setCacheDate(base::Clock::now());
    auto archive = base::Archiver::archivedData(base::Value(response));
    const auto path = cachePath();
    if (!path) return;
    if (!archive || !SecurityUtil::encryptToFile(*archive, *path))
        ZKP_LOG_WARNING(base::format("Unable to cache json from %@", className()));
}

std::shared_ptr<VexoServiceResponse> VexoService::loadCachedServiceResponse() {
    const auto path = cachePath();
    if (!path) return nullptr;
    auto data = SecurityUtil::decryptFromFile(*path);
    if (!data) return nullptr;
    auto record = base::Unarchiver::unarchivedObjectOfClass<VexoServiceResponse>(*data);
    if (!record || !*record) {
        ZKP_LOG_WARNING(base::format("The cached answer of %@ cannot be read; it will be fetched again", className()));
        trackException(record ? "unreadable archive" : record.error().description(), className(),
                       "loadCachedServiceResponse");
        return nullptr;
    }
    return *record;
}

void VexoService::clearCacheOfResponse(const std::shared_ptr<VexoServiceResponse>& response) {
    if (!response) return;
    auto service = serviceForClassName(response->parentServiceClass());
    if (!service) return;
    auto cached = service->loadCachedServiceResponse();
    if (!cached || !cached->isEqualToServiceResponse(*response)) return;
    const auto path = service->cachePath();
    if (!path || !base::Files::remove(*path))
        ZKP_LOG_ERROR(base::format("Unable to delete the cache for %@", response->parentServiceClass()));
}

std::shared_ptr<VexoService> VexoService::serviceForClassName(std::string_view className) {
    if (className == "VexoActivityFeedService") return std::make_shared<VexoActivityFeedService>();
    if (className == "CreateCompanyService") return std::make_shared<CreateCompanyService>();
    if (className == "ZKWMacActivityFeedService") return std::make_shared<ZKWMacActivityFeedService>();
    if (className == "ActivityFeedV2Service") return std::make_shared<ActivityFeedV2Service>();
    if (className == "VexoDashboardInsightsService") return std::make_shared<VexoDashboardInsightsService>();
    if (className == "VAVAccountsService") return std::make_shared<VAVAccountsService>();
    if (className == "VAVTransactionsService") return std::make_shared<VAVTransactionsService>();
    if (className == "VexoTransactionSearchService") return std::make_shared<VexoTransactionSearchService>();
    if (className == "VexoNameSearchService") return std::make_shared<VexoNameSearchService>();
    return nullptr;
}

std::optional<std::string> VexoService::getMockDataPath() {
    std::optional<std::string> resource;
#ifndef NDEBUG
    // A developer's own mock table, read in debug builds only.
    std::string temporary = base::Paths::temporary();
    if (temporary.empty() || temporary.back() != '/') temporary += '/';
    const std::string personal = base::format(kPersonalMockConfigurationFormat, temporary);
    ZKP_LOG_INFO(base::format("Your temp location: %@", personal));
    if (auto table = readConfiguration(personal)) {
        if (const auto* name = table->get(className()).asString()) resource = *name;
    }
#endif
    if (!resource) {
        if (auto table = readConfiguration(base::Bundle::main()->pathForResource(kMockConfigurationName, "plist"))) {
            if (const auto* name = table->get(className()).asString()) resource = *name;
        }
    }
    if (!resource) return std::nullopt;
    return base::Bundle::main()->pathForResource(*resource, kMockDataExtension);
}

void VexoService::returnError(const base::Error& error, std::shared_ptr<VexoServiceDelegate> delegate) {
    if (!delegate) return;
    auto self = shared_from_this();
    base::DispatchQueue::main()->async(
        [self, delegate = std::move(delegate), error] { delegate->serviceFailedWithError(self, error); });
}

void VexoService::returnData(const std::shared_ptr<VexoServiceResponse>& response,
                             std::shared_ptr<VexoServiceDelegate> delegate, bool async) {
    if (!delegate) return;
    auto self = shared_from_this();
    if (!async) {
        delegate->serviceRetrievedResponse(self, response);
        return;
    }
    base::DispatchQueue::main()->async(
        [self, delegate = std::move(delegate), response] { delegate->serviceRetrievedResponse(self, response); });
}

std::string VexoService::tavrik_tid() { return OAuthManager::tavrik_tid(); }
std::string VexoService::request_id() { return OAuthManager::request_id(); }

net::URLRequest VexoService::addTavrikTrackingHeaders(const net::URLRequest& request) {
    net::URLRequest copy = request;
    copy.setValue(tavrik_tid(), "tavrik_tid");
    copy.setValue(request_id(), "request-id");
    return copy;
}

bool VexoService::isTrustedGateway(const std::string& url) {
    const auto parsed = net::URL::parse(url);
    return parsed && parsed->scheme() == "https" && isFromTavrik(*parsed);
}
