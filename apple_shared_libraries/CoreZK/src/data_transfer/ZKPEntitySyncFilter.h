#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// One criteria text of an XML sync profile, which may hold bracket tokens, and a first-time-use flag.
class ZKPEntitySyncFilter : public base::Object {
public:
    ZKPEntitySyncFilter() = default;

    bool ftuOnly() const { return ftuOnly_; }
    void setFtuOnly(bool value) { ftuOnly_ = value; }
    const std::optional<std::string>& criteria() const { return criteria_; }
    void setCriteria(std::optional<std::string> value) { criteria_ = std::move(value); }

    // The criteria with its tokens evaluated; dates as they are.
    std::optional<std::string> getExpandedCriteria() const;
    // Selector errors name the whole criteria text.
    base::Value evaluateExpression(std::string_view expression) const;
    static std::string getValueDescription(const base::Value& value);

    std::string description() const override;
    std::string className() const override { return "ZKPEntitySyncFilter"; }

    static const base::Class& runtimeClass;

private:
    bool ftuOnly_ = false;
    std::optional<std::string> criteria_;
};
