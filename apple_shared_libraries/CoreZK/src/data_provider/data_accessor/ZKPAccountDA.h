#pragma once

#include <memory>

#include "data_provider/data_accessor/ZKPListHierarchyDA.h"

class ZKPAccount;

// The cached account list as the account entity asks it. The data layer installs its implementation with
// setAccessor; until one is installed accessor() answers null: no parent is found and no name is taken.
// Only active, not deleted accounts are found by id.
class ZKPAccountDA : public ZKPListHierarchyDA<ZKPAccount> {
public:
    static std::shared_ptr<ZKPAccountDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPAccountDA> accessor);

    std::shared_ptr<ZKPAccount> getAccountById(const OptionalString& id) const;
    bool isDuplicateAccountName(const ZKPAccount& candidate) const;
};
