#include "oauth/OAuthMobileApp.h"

#include "base/Format.h"

std::string OAuthMobileApp::description() const {
    return base::format("<OAuthMobileApp name=%@; appInstanceId=%@; status=%@>", name_, appInstanceId_,
                        status_);
}

bool OAuthMobileApp::isSubscribed() const { return !status_ || status_->empty() || *status_ == "SUBSCRIBED"; }
