#pragma once

#include "uiNavigation/ZKPNavigationCommand.h"

// Signs every window and then the user out; the companies manager then closes the company. A sign-out for
// a new web application version or an expired web session tells the user first and asks nothing.
class SignOutNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "SignOutNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandSignOut; }
    void validateAndSendToWindow() override;

    std::int64_t showZKWVersionUpdateAlert();
    std::int64_t showSessionTokenInvalidAlert();
    static std::string errorMessageTextZKWVersionUpdate();
    static std::string errorInformativeTextZKWVersionUpdate();

    bool zkwVersionUpdate() const { return zkwVersionUpdate_; }
    void setZkwVersionUpdate(bool update) { zkwVersionUpdate_ = update; }
    bool zkwSessionTokenInvalid() const { return zkwSessionTokenInvalid_; }
    void setZkwSessionTokenInvalid(bool invalid) { zkwSessionTokenInvalid_ = invalid; }

    // A sign-out alert is up; sign-outs arriving meanwhile are dropped. Main thread.
    static bool alertIsShowing();

protected:
    bool isOfMyClass(const ZKPNavigationCommand& candidate) const override {
        return dynamic_cast<const SignOutNavigationCommand*>(&candidate) != nullptr;
    }

private:
    bool zkwVersionUpdate_ = false;
    bool zkwSessionTokenInvalid_ = false;
};
