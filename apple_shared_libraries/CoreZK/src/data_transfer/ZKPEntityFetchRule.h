#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

namespace base {
class Class;
}

// One rule of an XML sync profile: the class it fills, its select list and filter, paging and the key of
// its last update time. A plain value: built once, then only read; the fetched state and the last update
// time are read from the cache on the calling thread.
class ZKPEntityFetchRule : public base::Object, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    ZKPEntityFetchRule() = default;

    bool firstTimeUseOnly() const { return firstTimeUseOnly_; }
    void setFirstTimeUseOnly(bool value) { firstTimeUseOnly_ = value; }
    bool isPaged() const { return isPaged_; }
    void setIsPaged(bool value) { isPaged_ = value; }
    std::int32_t pageSize() const { return pageSize_; }
    void setPageSize(std::int32_t value) { pageSize_ = value; }
    const OptionalString& name() const { return name_; }
    void setName(OptionalString value) { name_ = std::move(value); }
    const OptionalString& domain() const { return domain_; }
    void setDomain(OptionalString value) { domain_ = std::move(value); }
    const OptionalString& clientClassName() const { return clientClassName_; }
    void setClientClassName(OptionalString value) { clientClassName_ = std::move(value); }
    const OptionalString& firstTimeFilter() const { return firstTimeFilter_; }
    void setFirstTimeFilter(OptionalString value) { firstTimeFilter_ = std::move(value); }
    const OptionalString& filter() const { return filter_; }
    void setFilter(OptionalString value) { filter_ = std::move(value); }
    const OptionalString& fields() const { return fields_; }
    void setFields(OptionalString value) { fields_ = std::move(value); }
    // The stored key, else the local type name of the entity class.
    OptionalString lastUpdateTimestampKey() const;
    void setLastUpdateTimestampKey(OptionalString value) { lastUpdateTimestampKey_ = std::move(value); }
    const OptionalString& entityCategory() const { return entityCategory_; }
    void setEntityCategory(OptionalString value) { entityCategory_ = std::move(value); }
    const OptionalString& enablingAppSetting() const { return enablingAppSetting_; }
    void setEnablingAppSetting(OptionalString value) { enablingAppSetting_ = std::move(value); }

    // The class named clientClassName; none when there is no such class.
    const base::Class* entityClass() const;
    // The V3 name of the entity class.
    OptionalString entityName() const;
    bool hasEntityBeenFetched() const;
    // The epoch when nothing is stored.
    base::Date getLastUpdateTimestamp() const;
    // "MetaData.LastUpdatedTime >= '<stored time, UTC with milliseconds>'".
    std::string getLastUpdatedTimeCriteria() const;

    std::string queryString() const { return queryStringWithOperand(base::Value()); }
    // "SELECT <fields without blanks> FROM <entity name> <where clause>".
    std::string queryStringWithOperand(const base::Value& operand) const;
    // "WHERE <condition>" with its tokens expanded and its first "%@" replaced by the operand; "" for none.
    std::string getWhereClauseWithOperand(const base::Value& operand) const;
    // Token expansion with dates one second earlier.
    static OptionalString expandCriteria(const OptionalString& text);
    static base::Value evaluateExpression(std::string_view expression);
    static std::string getValueDescription(const base::Value& value);
    // The text without white space, split at ",".
    static std::vector<std::string> getListFromNames(std::string_view text);

    // Copies of the texts, paging and setting; the key as the getter answers it.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string className() const override { return "ZKPEntityFetchRule"; }

    static const base::Class& runtimeClass;

private:
    bool firstTimeUseOnly_ = false;
    bool isPaged_ = true;
    std::int32_t pageSize_ = 100;
    OptionalString name_;
    OptionalString domain_;
    OptionalString clientClassName_;
    OptionalString firstTimeFilter_;
    OptionalString filter_ = std::string();
    OptionalString fields_;
    OptionalString lastUpdateTimestampKey_;
    OptionalString entityCategory_;
    OptionalString enablingAppSetting_;
};
