#pragma once

#include <memory>
#include <optional>

#include "base/Value.h"

class ZKPUserCompanyContext;

// What the web helpers ask of the application shell: the companies manager's front company session and
// the application delegate's turn-away switch. The shell installs its implementation at start; without
// one there is no front company session and the client is not turned away.
class ZKWAppShellInterface {
public:
    struct CompanySession {
        bool isOnline = false;
        bool isSessionHydrated = false;
    };

    virtual ~ZKWAppShellInterface() = default;

    // The front company session's user-company context; null when no company session is open.
    virtual std::shared_ptr<ZKPUserCompanyContext> frontUserCompanyContext() = 0;
    // The front company session's state; none when no company session is open.
    virtual std::optional<CompanySession> frontCompanySession() = 0;
    virtual bool isAppTurnedAway() = 0;
    virtual base::Dictionary appTurnedAwayProperties() = 0;

    static std::shared_ptr<ZKWAppShellInterface> shared();
    static void setShared(std::shared_ptr<ZKWAppShellInterface> shell);
};
