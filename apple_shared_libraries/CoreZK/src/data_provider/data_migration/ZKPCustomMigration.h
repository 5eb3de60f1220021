#pragma once

#include "data_provider/ZKPDBManager.h"

// A migration step with code of its own.
class ZKPCustomMigration {
public:
    virtual ~ZKPCustomMigration() = default;
    // YES on success; a failure may write the error.
    virtual bool migrate(ZKPErrorSlot error) = 0;
    // The migration makes a full fetch of its data necessary.
    virtual bool requiresRefresh() const = 0;
};
