#pragma once

#include <functional>
#include <optional>

#include "base/Error.h"

// The companies call that the sign-in manager makes once a sign-in holds a token. The realm manager's side
// installs its implementation with OAuthManager::setRealmsCaller; the completion may never run (no session
// cookies, a cancelled call).
class OAuthRealmsCaller {
public:
    using Completion = std::function<void(const std::optional<base::Error>& error)>;

    virtual ~OAuthRealmsCaller() = default;
    virtual void makeRealmsCall(Completion completion) = 0;
};
