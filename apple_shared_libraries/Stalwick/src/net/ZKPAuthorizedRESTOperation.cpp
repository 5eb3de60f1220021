#include "net/ZKPAuthorizedRESTOperation.h"

#include "app/ZKPAppContext.h"
#include "app/ZKPSignOnManagerProtocol.h"
#include "base/SequenceChecker.h"
#include "config/OAuthManagerInterface.h"
#include "net/ZKPHTTPConnection.h"

bool ZKPAuthorizedRESTOperation::prepareConnection() {
    if (!ZKPRESTOperation::prepareConnection()) return false;
    auto manager = OAuthManagerInterface::shared();
    return !manager || manager->addAuthorizationHeader(*connection());
}

void ZKPAuthorizedRESTOperation::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) {
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    if (code != 401) {
        handleError(code, headers);
        return;
    }
    auto signOnManager = ZKPAppContext::sharedInstance()->signOnManager();
    if (!signOnManager) {
        // Nobody can sign the user in again: the 401 is final instead of a wait without end.
        giveUp(401, headers);
        return;
    }
    signOnManager->relogin(std::static_pointer_cast<ZKPAuthorizedRESTOperation>(self()));
}

void ZKPAuthorizedRESTOperation::loginSuccessful() {
    ZK_DCHECK_MAIN_THREAD();
    execute();
}

void ZKPAuthorizedRESTOperation::reloginSuccessful() { loginSuccessful(); }

void ZKPAuthorizedRESTOperation::loginFailed() { handleError(401, std::nullopt); }

void ZKPAuthorizedRESTOperation::loggedOut() {
    cancel();
    handleCancellation();
}
