/*
 * Carries the two versions of a successful run to the observers of the notification. The manager
 * sets both before posting, and posts only when the ending version is above the starting one.
 */
#pragma once

#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

// The object of ZKPN_DATA_VERSION_UPGRADED: the file's version before and after the run.
class ZKPDataMigrationManagerUpgradeNotification : public base::Object {
public:
    std::string className() const override { return "ZKPDataMigrationManagerUpgradeNotification"; }

    const base::Decimal& startingVersion() const { return startingVersion_; }
    void setStartingVersion(base::Decimal version) { startingVersion_ = std::move(version); }
    const base::Decimal& endingVersion() const { return endingVersion_; }
    void setEndingVersion(base::Decimal version) { endingVersion_ = std::move(version); }

private:
    base::Decimal startingVersion_;
    base::Decimal endingVersion_;
};
