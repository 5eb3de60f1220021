#include "oauth/ZKPPeriodicAuthorizationHelper.h"

#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "net/ZKPRESTService.h"
#include "oauth/OAuthAuthorizeResponse.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPForegroundAppTimer.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLParserDelegate.h"

std::shared_ptr<ZKPPeriodicAuthorizationHelper> ZKPPeriodicAuthorizationHelper::make(
    double interval, const std::shared_ptr<ZKPPeriodicAuthorizationDelegate>& delegate) {
    auto helper = std::make_shared<ZKPPeriodicAuthorizationHelper>();
    helper->delegate_ = delegate;
    ZKPPeriodicAuthorizationHelper* raw = helper.get();
    helper->reauthorizationTimer_ = std::make_unique<ZKPForegroundAppTimer>(
        std::weak_ptr<void>(helper), [raw] { raw->reauthorize(); }, interval);
    helper->reauthorizationTimer_->start();
    return helper;
}

ZKPPeriodicAuthorizationHelper::~ZKPPeriodicAuthorizationHelper() {
    if (reauthBackgroundTaskTicket_) reauthBackgroundTaskTicket_->releaseTicket();
}

void ZKPPeriodicAuthorizationHelper::reauthorize() {
    ZK_DCHECK_MAIN_THREAD();
    if (!isReauthorizationPossible()) {
        clearReauthorizationState();
        return;
    }
    setupReauthorizationState();
    (void)ZKPRESTService::sharedInstance()->performOperation(makeReauthorizationParams());
}

bool ZKPPeriodicAuthorizationHelper::isReauthorizationPossible() const {
    ZK_DCHECK_MAIN_THREAD();
    if (inReauthorizationFlow_) return false;
    auto app = ZKPAppContext::sharedInstance();
    return app->loginStatus() == 1 && !app->isRunningDemo() && ZKPAppContext::isInternetReachable_synchronous();
}

void ZKPPeriodicAuthorizationHelper::setupReauthorizationState() {
    ZK_DCHECK_MAIN_THREAD();
    inReauthorizationFlow_ = true;
    reauthBackgroundTaskTicket_ = std::make_shared<ZKPBackgroundTaskTicket>(std::string("auth"));
}

void ZKPPeriodicAuthorizationHelper::clearReauthorizationState() {
    ZK_DCHECK_MAIN_THREAD();
    inReauthorizationFlow_ = false;
    if (reauthBackgroundTaskTicket_) reauthBackgroundTaskTicket_->releaseTicket();
    reauthBackgroundTaskTicket_.reset();
    reauthorizationTimer_->start();
}

base::Dictionary ZKPPeriodicAuthorizationHelper::makeReauthorizationParams() {
    ZK_DCHECK_MAIN_THREAD();
    auto app = ZKPAppContext::sharedInstance();
    std::optional<base::Dictionary> service;
    if (auto realm = app->currentRealm())
        if (auto name = realm->serviceName()) service = base::Dictionary{{"service", base::Value(*name)}};
    const std::string url = ZKPAppConfig::sharedInstance()->getOAuthServerUrl().value_or("") +
                            OAuthManager::sharedInstance()->oAuthURIPath().value_or("") + "user/authorize" +
                            app->authQueryParamsWithAdditionalQueryParams(service);
    return base::Dictionary{{"url", base::Value(url)},
                            {"authorized", base::Value(true)},
                            {"delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this()))}};
}

void ZKPPeriodicAuthorizationHelper::handleSuccess(const std::optional<base::Data>& body) {
    ZK_DCHECK_MAIN_THREAD();
    XMLParserDelegate reader;
    auto reply = body ? std::dynamic_pointer_cast<OAuthAuthorizeResponse>(
                            reader.parseXML(body->view(), &OAuthAuthorizeResponse::runtimeClass))
                      : nullptr;
    if (reply) {
        if (auto delegate = delegate_.lock()) delegate->oAuthEntitlementAuthorizationReceived(reply->authorization());
    }
    clearReauthorizationState();
}

void ZKPPeriodicAuthorizationHelper::operationSucceeded(std::optional<base::Data> body) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<ZKPPeriodicAuthorizationHelper> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak, body] {
        if (auto self = weak.lock()) self->handleSuccess(body);
    });
}

void ZKPPeriodicAuthorizationHelper::operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) {
    ZK_DCHECK_MAIN_THREAD();
    (void)code;
    (void)headers;
    std::weak_ptr<ZKPPeriodicAuthorizationHelper> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        ZKP_LOG_WARNING("Failed to re-authorize access token!!  This is not an error.");
        self->clearReauthorizationState();
    });
}

void ZKPPeriodicAuthorizationHelper::operationCancelled() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<ZKPPeriodicAuthorizationHelper> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->clearReauthorizationState();
    });
}
