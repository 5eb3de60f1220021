#pragma once

#include "uiNavigation/ZKPNavigationCommand.h"

// Signs every window and then the user out; the companies manager then closes the company.
class SignOutNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "SignOutNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandSignOut; }

    bool zkwSessionTokenInvalid() const { return zkwSessionTokenInvalid_; }
    void setZkwSessionTokenInvalid(bool invalid) { zkwSessionTokenInvalid_ = invalid; }

private:
    bool zkwSessionTokenInvalid_ = false;
};
