#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"

// What the proxy tells its user.
class ZKPDataManagerDelegateProxyDelegate {
public:
    virtual ~ZKPDataManagerDelegateProxyDelegate() = default;
    virtual void proxyDidError(std::int64_t code) = 0;
    // Optional: called only when implementsDataTransferCanStart() answers true.
    virtual bool implementsDataTransferCanStart() const { return false; }
    virtual void dataTransferCanStart(bool canStart) { (void)canStart; }
};

// Answers the data-manager delegate protocol for one object of its own delegate protocol.
class ZKPDataManagerDelegateProxy : public base::Object, public ZKPDataManagerDelegate {
public:
    static constexpr std::int64_t kNotReachableCode = 21;

    // The shared proxy, its delegate cleared.
    static std::shared_ptr<ZKPDataManagerDelegateProxy> sharedInstance();
    static std::shared_ptr<ZKPDataManagerDelegateProxy> sharedInstanceWithDelegate(
        std::shared_ptr<ZKPDataManagerDelegateProxyDelegate> delegate);
    static void cleanup();

    std::string className() const override { return "ZKPDataManagerDelegateProxy"; }

    const std::shared_ptr<ZKPDataManagerDelegateProxyDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ZKPDataManagerDelegateProxyDelegate> delegate) { delegate_ = std::move(delegate); }

    // The cached reachability (no probe); not reachable tells the delegate code 21.
    bool dataTransferCanStart() override;
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override {}
    void dataTransferFailed(const std::optional<base::Error>&, bool) override {}

private:
    std::shared_ptr<ZKPDataManagerDelegateProxyDelegate> delegate_;
};
