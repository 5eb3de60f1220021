#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

// Holds a session-table owner weakly, so that the owner map can tell which owners are gone.
class ZKPWeakTableOwnerContainer : public base::Object {
public:
    static std::shared_ptr<ZKPWeakTableOwnerContainer> containerWithOwner(const std::shared_ptr<base::Object>& owner);

    std::string className() const override { return "ZKPWeakTableOwnerContainer"; }
    // "<WeakTableOwnerContainer : 0x…> owner=<class 0x…>", "nil" for a gone owner.
    std::string description() const override;

    std::shared_ptr<base::Object> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<base::Object>& owner) { owner_ = owner; }

private:
    std::weak_ptr<base::Object> owner_;
};
