#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// What describes one cache file: the realm it belongs to, the user it was made for, the company's name and
// the time of its last synchronisation. Every property is read and written under the record's own lock.
class ZKPLocalCacheInfo : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    std::string className() const override { return "ZKPLocalCacheInfo"; }
    // "<realm name> (<last sync time>) #<realm id>", the time by the shared custom date-time formatter.
    std::string description() const override;

    OptionalString realmID() const;
    void setRealmID(OptionalString v);
    OptionalString userHash() const;
    void setUserHash(OptionalString v);
    OptionalString realmName() const;
    void setRealmName(OptionalString v);
    std::optional<base::Date> lastSyncTime() const;
    void setLastSyncTime(std::optional<base::Date> v);

    static const base::Class& runtimeClass;

private:
    mutable std::mutex mutex_;
    OptionalString realmID_;
    OptionalString userHash_;
    OptionalString realmName_;
    std::optional<base::Date> lastSyncTime_;
};
