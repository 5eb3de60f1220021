#include "net/ZKPTavrikHTTPClient.h"

#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/OperationQueue.h"
#include "base/OutputStream.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "net/WQQueryString.h"
#include "net/ZKPHTTPConnectionDelegate.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// A download holds the company's data: the user's alone.
constexpr unsigned kDownloadFileMode = 0600;

base::Mutex gSharedLock;
std::shared_ptr<ZKPTavrikHTTPClient> gShared;

std::string currentRealmId() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    return realm && realm->id() ? *realm->id() : std::string();
}

bool isOfClass(const base::Value& value, std::string_view klass) {
    if (klass == "String") return value.isString();
    if (klass == "Dictionary") return value.isDictionary();
    if (klass == "Number") return value.isNumber();
    if (klass == "Object") return value.isObject();
    return true;
}

template <class T>
std::shared_ptr<T> objectAs(const base::Value& value) {
    return std::dynamic_pointer_cast<T>(value.asObject());
}

}  // namespace

std::shared_ptr<ZKPTavrikHTTPClient> ZKPTavrikHTTPClient::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) {
        const std::string base =
            base::format("%@/%@", ZKPAppConfig::sharedInstance()->getEntitiesUrl(), currentRealmId());
        gShared = std::make_shared<ZKPTavrikHTTPClient>(net::URL::parse(base));
    }
    return gShared;
}

void ZKPTavrikHTTPClient::cleanup() {
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

ZKPTavrikHTTPClient::ZKPTavrikHTTPClient(std::optional<net::URL> baseURL) : WQHTTPClient(std::move(baseURL)) {
    setDefaultTimeout(kDefaultTimeoutSeconds);
    setParameterEncoding(WQRawParameterEncoding);
    (void)registerHTTPOperationClass<ZKPHTTPRequestOperation>("ZKPHTTPRequestOperation");  // always accepted
}

// ---- Per-call values

net::HTTPHeaders ZKPTavrikHTTPClient::initDefaultHeaders() {
    net::HTTPHeaders headers;
    headers.set("Accept-Encoding", "gzip");
    headers.set("User-Agent", ZKPUtilities::getUserAgent());
    auto context = ZKPAppContext::sharedInstance();
    if (std::string language = context->usersAcceptLanguageHeaderValue(); !language.empty())
        headers.set("Accept-Language", std::move(language));
    if (context->loginStatus() == 1) {
        if (auto country = context->companyCountryForQueryParams()) headers.set("X-Tavrik-Company-Country", *country);
    }
    if (auto device = ZKPUtilities::iDeviceIdentifier()) headers.set("X-Tavrik-Device-Id", *device);
    return headers;
}

base::Value ZKPTavrikHTTPClient::validateParamInDictionary(const base::Dictionary& dictionary, std::string_view key,
                                                          std::string_view klass, bool isRequired) {
    const base::Value* value = dictionary.find(key);
    if (!value || value->isNull()) {
        if (isRequired) throw base::InternalInconsistency(base::format("%@ must be defined.", key));
        return {};
    }
    if (!isOfClass(*value, klass)) throw base::InternalInconsistency(base::format("%@ must be of class %@.", key, klass));
    return *value;
}

std::string ZKPTavrikHTTPClient::prepareURL(const std::string& url, const std::optional<base::Dictionary>& queryParams) {
    if (!queryParams || queryParams->empty()) return url;
    const char joiner = url.find('?') == std::string::npos ? '?' : '&';
    return url + joiner + WQQueryStringFromParametersWithEncoding(*queryParams);
}

net::URLRequest ZKPTavrikHTTPClient::requestWithMethod(std::string_view method, std::string_view path,
                                                       const std::optional<base::Dictionary>& parameters) {
    net::URLRequest request = WQHTTPClient::requestWithMethod(method, path, parameters);
    request.setHTTPShouldHandleCookies(handleCookies());
    return request;
}

void ZKPTavrikHTTPClient::setAdditionalClientSpecifiedValuesOnRequest(net::URLRequest& request, const Call& call) const {
    for (const auto& [name, value] : call.headers.fields()) request.setValue(value, name);
    request.setHTTPShouldHandleCookies(handleCookies());
    if (call.parameters) {
        if (const base::Value* timeout = call.parameters->find("timeout"); timeout && timeout->isNumber())
            request.setTimeoutInterval(timeout->doubleValue());
    }
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::operationForCall(net::URLRequest request, const Call& call) {
    auto operation = std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(
        HTTPRequestOperationWithRequest(std::move(request), {}, {}));
    if (!operation) throw base::InternalInconsistency("The service client's operation class is not registered.");
    if (!call.parameters) return operation;
    const base::Dictionary& parameters = *call.parameters;
    operation->setBypassVerification(parameters.get("bypassVerification").boolValue());
    operation->setAuthorized(parameters.contains("authorized"));
    if (const std::string* header = parameters.get("authorizationHeader").asString())
        operation->setAuthorizationHeader(*header);
    operation->setDelegate(objectAs<ZKPRESTServiceDelegate>(parameters.get("delegate")));
    if (parameters.contains("connectionDelegate"))
        operation->setConnectionDelegate(objectAs<ZKPHTTPConnectionDelegate>(parameters.get("connectionDelegate")));
    if (const std::string* fileName = parameters.get("fileName").asString(); fileName && !fileName->empty()) {
        operation->setFileName(*fileName);
        // Private from its first byte: made 0600 here, and so by the stream when this fails.
        (void)ZKPUtilities::createFileWithDefaultProtection(*fileName);  // see above
        (void)ZKPUtilities::addSkipBackupAttributeToFile(*fileName);     // logged when it fails
        ZKPUtilities::assertDataIsProtected(*fileName);
        operation->setOutputStream(base::OutputStream::toFile(*fileName, false, kDownloadFileMode));
    }
    return operation;
}

// ---- Calls

std::string ZKPTavrikHTTPClient::bodyForLog(const base::Dictionary& parameters, std::string_view body) {
    if (parameters.get(kSensitiveKey).boolValue()) return "<redacted>";
    return std::string(body);
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::performOperation(const base::Dictionary& parameters) {
    Call call{parameters, initDefaultHeaders()};
    const std::string url = *validateParamInDictionary(parameters, "url", "String", true).asString();
    const base::Value query = validateParamInDictionary(parameters, "queryParams", "Dictionary", false);
    const base::Value headers = validateParamInDictionary(parameters, "headers", "Dictionary", false);
    const base::Value& payload = parameters.get("payload");
    std::optional<base::Dictionary> queryParams;
    if (const base::Dictionary* fields = query.asDictionary()) queryParams = *fields;
    if (const base::Dictionary* fields = headers.asDictionary())
        for (const auto& [name, value] : *fields) call.headers.set(name, value.stringValue());

    net::URLRequest request;
    if (!payload.isNull()) {
        std::string body;
        if (const std::string* text = payload.asString()) {
            body = *text;
        } else {
            body = getXMLString(payload.asObject());
            call.headers.set("Content-Type", "text/xml");
        }
        request = requestWithMethod("POST", prepareURL(url, queryParams), base::Dictionary{{"postData", base::Value(body)}});
    } else {
        request = requestWithMethod("GET", url, queryParams);
    }
    setAdditionalClientSpecifiedValuesOnRequest(request, call);
    auto operation = operationForCall(std::move(request), call);
    enqueueHTTPRequestOperation(operation);
    return operation;
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::startUpload(
    const std::string& url, const Call& call, const std::function<void(WQMultipartFormData&)>& build,
    const std::shared_ptr<ZKPRESTServiceDelegate>& delegate) {
    net::URLRequest request = multipartFormRequestWithMethod("POST", url, std::nullopt, build);
    request.addValue("application/json", "Accept");
    setAdditionalClientSpecifiedValuesOnRequest(request, call);
    auto operation = operationForCall(std::move(request), call);
    operation->setDelegate(delegate);
    operation->setAuthorized(true);
    operation->setUploadProgressBlock([](std::int64_t, std::int64_t, std::int64_t) {});
    operation->start();
    return operation;
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::uploadFile(const base::Data& data, const std::string& fileName,
                                                                         const std::optional<base::Data>& metadata,
                                                                         const std::string& mimeType,
                                                                         const std::shared_ptr<ZKPRESTServiceDelegate>& delegate) {
    const std::string url = base::format("%@/upload", ZKPAppConfig::sharedInstance()->v3ServiceBaseURL());
    return startUpload(url, Call{std::nullopt, initDefaultHeaders()},
                       [&](WQMultipartFormData& form) {
                           if (metadata) form.appendPartWithFormData(*metadata, "file_metadata_1");
                           form.appendPartWithFileData(data, "file_content_1", fileName, mimeType);
                       },
                       delegate);
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::uploadCompanyLogo(
    const base::Data& data, const std::string& fileName, const std::shared_ptr<ZKPRESTServiceDelegate>& delegate) {
    const std::string url = base::format("%@/productservice/v1/logo/%@",
                                         ZKPAppConfig::sharedInstance()->kexPassThroughURL(), currentRealmId());
    return startUpload(url, Call{std::nullopt, initDefaultHeaders()},
                       [&](WQMultipartFormData& form) {
                           form.appendPartWithFileData(data, "logofilename", fileName, "image/jpeg");
                       },
                       delegate);
}

std::shared_ptr<ZKPHTTPRequestOperation> ZKPTavrikHTTPClient::makeOAuthCallWithURL(
    const std::string& url, const std::string& method, const std::optional<base::Dictionary>& payload,
    const std::optional<std::string>& authorizationHeader, double timeout,
    const std::shared_ptr<ZKPHTTPConnectionDelegate>& connectionDelegate) {
    Call call{std::nullopt, initDefaultHeaders()};
    call.headers.set("Accept", "text/xml");
    net::URLRequest request;
    if (method == "POST") {
        // The JSON body of this call alone; the client's raw encoding stays for everyone else.
        request = requestWithMethod(method, url, std::nullopt);
        if (payload) {
            if (auto json = base::JSON::write(base::Value(*payload))) {
                request.setValue("application/json", "Content-Type");
                request.setHTTPBody(base::Data::fromString(*json));
            }
        }
    } else {
        request = requestWithMethod(method, url, payload);
    }
    setAdditionalClientSpecifiedValuesOnRequest(request, call);
    request.setTimeoutInterval(timeout);
    auto operation = operationForCall(std::move(request), call);
    operation->setBypassVerification(false);
    operation->setAuthorized(true);
    operation->setAuthorizationHeader(authorizationHeader);
    operation->setConnectionDelegate(connectionDelegate);
    operation->start();
    return operation;
}

void ZKPTavrikHTTPClient::cancelAllOperations() { operationQueue()->cancelAllOperations(); }
