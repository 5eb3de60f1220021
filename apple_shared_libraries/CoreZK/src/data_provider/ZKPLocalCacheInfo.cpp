/*
 * Registers the record's four properties by name with the runtime class and implements their
 * accessors, each taking the record's lock for a single read or write. Getters return copies, so
 * no caller holds a reference into guarded state. Two getter calls are two separate lock periods,
 * so values read one after the other may straddle another thread's write.
 */
#include "data_provider/ZKPLocalCacheInfo.h"

#include "base/ClassBuilder.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "utilities/ZKPFormatterFactory.h"

const base::Class& ZKPLocalCacheInfo::runtimeClass = base::ClassBuilder<ZKPLocalCacheInfo>::lazy(
    "ZKPLocalCacheInfo", [](base::ClassBuilder<ZKPLocalCacheInfo>& c) {
        c.property("realmID", &ZKPLocalCacheInfo::realmID, &ZKPLocalCacheInfo::setRealmID)
            .property("userHash", &ZKPLocalCacheInfo::userHash, &ZKPLocalCacheInfo::setUserHash)
            .property("realmName", &ZKPLocalCacheInfo::realmName, &ZKPLocalCacheInfo::setRealmName)
            .property("lastSyncTime", &ZKPLocalCacheInfo::lastSyncTime, &ZKPLocalCacheInfo::setLastSyncTime);
    });

ZKPLocalCacheInfo::OptionalString ZKPLocalCacheInfo::realmID() const {
    std::lock_guard lock(mutex_);
    return realmID_;
}

void ZKPLocalCacheInfo::setRealmID(OptionalString v) {
    std::lock_guard lock(mutex_);
    realmID_ = std::move(v);
}

ZKPLocalCacheInfo::OptionalString ZKPLocalCacheInfo::userHash() const {
    std::lock_guard lock(mutex_);
    return userHash_;
}

void ZKPLocalCacheInfo::setUserHash(OptionalString v) {
    std::lock_guard lock(mutex_);
    userHash_ = std::move(v);
}

ZKPLocalCacheInfo::OptionalString ZKPLocalCacheInfo::realmName() const {
    std::lock_guard lock(mutex_);
    return realmName_;
}

void ZKPLocalCacheInfo::setRealmName(OptionalString v) {
    std::lock_guard lock(mutex_);
    realmName_ = std::move(v);
}

std::optional<base::Date> ZKPLocalCacheInfo::lastSyncTime() const {
    std::lock_guard lock(mutex_);
    return lastSyncTime_;
}

void ZKPLocalCacheInfo::setLastSyncTime(std::optional<base::Date> v) {
    std::lock_guard lock(mutex_);
    lastSyncTime_ = v;
}

std::string ZKPLocalCacheInfo::description() const {
    // Reads through the public getters without taking mutex_ first: std::mutex is not recursive,
    // so holding it here would deadlock inside lastSyncTime().
    const std::optional<base::Date> time = lastSyncTime();
    std::optional<std::string> written;
    // written stays empty both without a sync time and without a formatter, so the two cases print
    // alike.
    if (time)
        if (auto formatter = ZKPFormatterFactory::sharedDateFormatterCustomDateTime())
            written = formatter->stringFromDate(*time);
    return base::format("%@ (%@) #%@", realmName(), written, realmID());
}
