/*
 * Holds two optional times as plain values, without any conversion in the setters.
 * ZKPNvsTransaction reads them when it builds a model transaction.
 */
#pragma once

#include <memory>
#include <optional>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Object.h"

// The service's creation and last-update times of a v2 record; element "MetaData".
class ZKPNvsMetaData : public base::Object {
public:
    ZKPNvsMetaData() = default;

    const std::optional<base::Date>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<base::Date> v) { createTime_ = v; }
    const std::optional<base::Date>& lastUpdatedTime() const { return lastUpdatedTime_; }
    void setLastUpdatedTime(std::optional<base::Date> v) { lastUpdatedTime_ = v; }

    // The copy constructor is enough here because both fields are values, so changing the copy
    // leaves the original alone.
    std::shared_ptr<ZKPNvsMetaData> copy() const { return std::make_shared<ZKPNvsMetaData>(*this); }
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // Empty when no time was given.
    std::optional<base::Date> createTime_;
    std::optional<base::Date> lastUpdatedTime_;
};
