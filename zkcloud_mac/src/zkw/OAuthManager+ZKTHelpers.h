#pragma once

#include <memory>

class OAuthContext;
class OAuthManager;

// The sign-in manager's OAuth context as the accountant client switch reads and replaces it.
std::shared_ptr<OAuthContext> oauthContext(const OAuthManager& manager);
void setOauthContext(OAuthManager& manager, std::shared_ptr<OAuthContext> context);
