#pragma once

#include <functional>
#include <optional>

#include "base/Error.h"

// A companies call that replaces the sign-in manager's own call to the companies service, installed with
// OAuthManager::setRealmsCaller. As with the manager's call, the completion may never run (no session
// cookies, a cancelled call).
class OAuthRealmsCaller {
public:
    using Completion = std::function<void(const std::optional<base::Error>& error)>;

    virtual ~OAuthRealmsCaller() = default;
    virtual void makeRealmsCall(Completion completion) = 0;
};
