#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"

class OAuthCompanySignupInfo;
class OAuthManagerDelegate;
class OAuthPersistentState;
class OAuthState;
class XMLParserDelegate;
class ZKPBackgroundTaskTicket;

// The legacy sign-in's URI path when the information property list names none.
inline constexpr std::string_view kDefaultOAuthURIPath = "mobile/oauth/v2/ios/";

// The legacy sign-in of one sign-in manager: its persisted state, the credentials and sign-up record of the
// current run, the client delegate and the current step. Any thread.
class OAuthContext : public base::Object, public std::enable_shared_from_this<OAuthContext> {
public:
    using Text = std::optional<std::string>;

    OAuthContext();
    std::string className() const override { return "OAuthContext"; }

    std::shared_ptr<OAuthPersistentState> persistentState() const;
    void setPersistentState(std::shared_ptr<OAuthPersistentState> state);
    Text username() const;
    void setUsername(Text username);
    Text password() const;
    void setPassword(Text password);
    std::shared_ptr<OAuthCompanySignupInfo> companySignupInfo() const;
    void setCompanySignupInfo(std::shared_ptr<OAuthCompanySignupInfo> info);
    bool forceAuthorization() const;
    void setForceAuthorization(bool force);
    // Not owned.
    std::shared_ptr<OAuthManagerDelegate> clientDelegate() const;
    void setClientDelegate(const std::shared_ptr<OAuthManagerDelegate>& delegate);
    Text oAuthBaseURL() const;
    void setOAuthBaseURL(Text url);
    Text oAuthURIPath() const;
    void setOAuthURIPath(Text path);
    Text selectedRealmId() const;
    void setSelectedRealmId(Text realmId);

    // Ticket of the running call; dropped when a run ends.
    std::shared_ptr<ZKPBackgroundTaskTicket> backgroundTaskTicket() const;
    void setBackgroundTaskTicket(std::shared_ptr<ZKPBackgroundTaskTicket> ticket);
    // The reader of every reply; main thread, one reply at a time.
    std::shared_ptr<XMLParserDelegate> parser() const;

    std::shared_ptr<OAuthState> currentState() const;
    // Keeps `state` and makes this its context; never runs it. The current object again changes nothing.
    void setState(const std::shared_ptr<OAuthState>& state);

private:
    mutable base::Mutex mutex_;
    std::shared_ptr<OAuthPersistentState> persistentState_;
    Text username_;
    Text password_;
    std::shared_ptr<OAuthCompanySignupInfo> companySignupInfo_;
    bool forceAuthorization_ = false;
    std::weak_ptr<OAuthManagerDelegate> clientDelegate_;
    Text oAuthBaseURL_;
    Text oAuthURIPath_;
    Text selectedRealmId_;
    std::shared_ptr<ZKPBackgroundTaskTicket> backgroundTaskTicket_;
    std::shared_ptr<XMLParserDelegate> parser_;
    std::shared_ptr<OAuthState> currentState_;
};
