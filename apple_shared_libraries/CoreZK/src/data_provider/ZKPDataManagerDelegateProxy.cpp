/*
 * Keeps one proxy for the whole process and answers whether a transfer may start from the app
 * context's reachability, telling whichever delegate was set last.
 */
#include "data_provider/ZKPDataManagerDelegateProxy.h"

#include "app/ZKPAppContext.h"
#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKPDataManagerDelegateProxy>& slot() {
    static auto* shared = new base::SharedSlot<ZKPDataManagerDelegateProxy>();
    return *shared;
}
}  // namespace

std::shared_ptr<ZKPDataManagerDelegateProxy> ZKPDataManagerDelegateProxy::sharedInstance() {
    auto proxy = slot().get();
    if (!proxy) {
        proxy = std::make_shared<ZKPDataManagerDelegateProxy>();
        slot().set(proxy);
    }
    // Clears what an earlier caller set, so that caller hears nothing more once the proxy is
    // fetched again.
    proxy->setDelegate(nullptr);
    return proxy;
}

std::shared_ptr<ZKPDataManagerDelegateProxy> ZKPDataManagerDelegateProxy::sharedInstanceWithDelegate(
    std::shared_ptr<ZKPDataManagerDelegateProxyDelegate> delegate) {
    auto proxy = sharedInstance();
    proxy->setDelegate(std::move(delegate));
    return proxy;
}

void ZKPDataManagerDelegateProxy::cleanup() { slot().reset(); }

bool ZKPDataManagerDelegateProxy::dataTransferCanStart() {
    auto context = ZKPAppContext::sharedInstance();
    const bool reachable = context && context->isInternetReachable();
    // This copy keeps the delegate alive even if proxyDidError replaces it through setDelegate
    // before the second notice.
    auto delegate = delegate_;
    if (!reachable && delegate) delegate->proxyDidError(kNotReachableCode);
    if (delegate && delegate->implementsDataTransferCanStart()) delegate->dataTransferCanStart(reachable);
    return reachable;
}
