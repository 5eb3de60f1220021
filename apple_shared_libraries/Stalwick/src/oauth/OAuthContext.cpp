#include "oauth/OAuthContext.h"

#include "base/Bundle.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthState.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "xml/XMLParserDelegate.h"

OAuthContext::OAuthContext()
    : persistentState_(std::make_shared<OAuthPersistentState>()), parser_(std::make_shared<XMLParserDelegate>()) {
    const base::Value& path = base::Bundle::main()->objectForInfoDictionaryKey("OauthURIPath");
    oAuthURIPath_ = path.asString() ? *path.asString() : std::string(kDefaultOAuthURIPath);
}

#define ZK_CONTEXT_FIELD(Type, getter, setter, field) \
    Type OAuthContext::getter() const {               \
        std::lock_guard lock(mutex_);                 \
        return field;                                 \
    }                                                 \
    void OAuthContext::setter(Type value) {           \
        std::lock_guard lock(mutex_);                 \
        field = std::move(value);                     \
    }

ZK_CONTEXT_FIELD(std::shared_ptr<OAuthPersistentState>, persistentState, setPersistentState, persistentState_)
ZK_CONTEXT_FIELD(OAuthContext::Text, username, setUsername, username_)
ZK_CONTEXT_FIELD(OAuthContext::Text, password, setPassword, password_)
ZK_CONTEXT_FIELD(std::shared_ptr<OAuthCompanySignupInfo>, companySignupInfo, setCompanySignupInfo, companySignupInfo_)
ZK_CONTEXT_FIELD(bool, forceAuthorization, setForceAuthorization, forceAuthorization_)
ZK_CONTEXT_FIELD(OAuthContext::Text, oAuthBaseURL, setOAuthBaseURL, oAuthBaseURL_)
ZK_CONTEXT_FIELD(OAuthContext::Text, oAuthURIPath, setOAuthURIPath, oAuthURIPath_)
ZK_CONTEXT_FIELD(OAuthContext::Text, selectedRealmId, setSelectedRealmId, selectedRealmId_)
ZK_CONTEXT_FIELD(std::shared_ptr<ZKPBackgroundTaskTicket>, backgroundTaskTicket, setBackgroundTaskTicket,
                 backgroundTaskTicket_)

#undef ZK_CONTEXT_FIELD

std::shared_ptr<OAuthManagerDelegate> OAuthContext::clientDelegate() const {
    std::lock_guard lock(mutex_);
    return clientDelegate_.lock();
}

void OAuthContext::setClientDelegate(const std::shared_ptr<OAuthManagerDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    clientDelegate_ = delegate;
}

std::shared_ptr<XMLParserDelegate> OAuthContext::parser() const {
    std::lock_guard lock(mutex_);
    return parser_;
}

std::shared_ptr<OAuthState> OAuthContext::currentState() const {
    std::lock_guard lock(mutex_);
    return currentState_;
}

void OAuthContext::setState(const std::shared_ptr<OAuthState>& state) {
    {
        std::lock_guard lock(mutex_);
        if (state == currentState_) return;
        currentState_ = state;
    }
    if (state) state->setContext(weak_from_this());
}
