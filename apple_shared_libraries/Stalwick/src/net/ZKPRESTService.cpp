#include "net/ZKPRESTService.h"

#include <atomic>
#include <mutex>

#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "net/ZKPAuthorizedRESTOperation.h"
#include "net/ZKPHTTPRequestOperation.h"
#include "net/ZKPRESTOperation.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "net/ZKPTavrikHTTPClient.h"

namespace {

base::Mutex gSharedLock;
std::shared_ptr<ZKPRESTService> gShared;
std::atomic<bool> gUseOldHTTPCode{false};

}  // namespace

std::shared_ptr<ZKPRESTService> ZKPRESTService::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) gShared = std::make_shared<ZKPRESTService>();
    return gShared;
}

void ZKPRESTService::cleanup() {
    std::lock_guard lock(gSharedLock);
    gShared.reset();
}

ZKPRESTService::ZKPRESTService() : operationQueue_(base::OperationQueue::make("ZKPRESTService")) {
    operationQueue_->setMaxConcurrentOperationCount(1);
}

void ZKPRESTService::setUseOldHTTPCode(bool use) { gUseOldHTTPCode = use; }
bool ZKPRESTService::getUseOldHTTPCode() { return gUseOldHTTPCode.load(); }
void ZKPRESTService::configureCodePath() { gUseOldHTTPCode = false; }

base::Value ZKPRESTService::validateParamInDictionary(const base::Dictionary& dictionary, std::string_view key,
                                                     std::string_view klass, bool isRequired) {
    return ZKPTavrikHTTPClient::validateParamInDictionary(dictionary, key, klass, isRequired);
}

std::shared_ptr<base::Operation> ZKPRESTService::performOperation(const base::Dictionary& parameters) {
    if (!getUseOldHTTPCode()) return ZKPTavrikHTTPClient::sharedInstance()->performOperation(parameters);
    return performOldOperation(parameters);
}

std::shared_ptr<base::Operation> ZKPRESTService::performOldOperation(const base::Dictionary& parameters) {
    const std::string url = *validateParamInDictionary(parameters, "url", "String", true).asString();
    const bool authorized = parameters.contains("authorized");
    const base::Value fileName = validateParamInDictionary(parameters, "fileName", "String", false);
    const base::Value query = validateParamInDictionary(parameters, "queryParams", "Dictionary", false);
    const base::Value& payload = parameters.get("payload");
    const base::Value headers = validateParamInDictionary(parameters, "headers", "Dictionary", false);
    const base::Value delegateValue = validateParamInDictionary(parameters, "delegate", "Object", true);
    const bool bypass = parameters.get("bypassVerification").boolValue();

    std::optional<base::Dictionary> queryParams;
    if (const base::Dictionary* fields = query.asDictionary()) queryParams = *fields;
    net::HTTPHeaders requestHeaders;
    if (const base::Dictionary* fields = headers.asDictionary())
        for (const auto& [name, value] : *fields) requestHeaders.set(name, value.stringValue());
    auto delegate = std::dynamic_pointer_cast<ZKPRESTServiceDelegate>(delegateValue.asObject());
    std::optional<std::string> file;
    if (const std::string* name = fileName.asString()) file = *name;

    std::shared_ptr<ZKPRESTOperation> operation;
    if (authorized)
        operation = std::make_shared<ZKPAuthorizedRESTOperation>(url, queryParams, payload, std::move(requestHeaders),
                                                                 std::move(delegate), std::move(file));
    else
        operation = std::make_shared<ZKPRESTOperation>(url, queryParams, payload, std::move(requestHeaders),
                                                       std::move(delegate), std::move(file));
    operation->setBypassVerification(bypass);
    operationQueue_->addOperation(operation);
    return operation;
}

void ZKPRESTService::cancelAllOperations() {
    operationQueue_->cancelAllOperations();
    ZKPTavrikHTTPClient::sharedInstance()->cancelAllOperations();
}
