#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "db/ResultSet+ZKPExtensions.h"

namespace base {
class Class;
class Property;
}  // namespace base

// How one result column reaches one property of a model object, chosen once per query: the column
// reader and the property's setter. A query selects the columns in the order of the descriptors; for
// each row, descriptor i's reader reads column i and its setter stores the value in the new object.
class ZKPResultSetDataExchange : public base::Object {
public:
    // How the value travels.
    enum ValueCategory : std::int32_t {
        kBoolean = 0, kInt32 = 1, kLong = 2, kLongLong = 3, kDouble = 4, kFloat = 5, kObject = 6,
    };

    // One descriptor per name, in the same order. A property without a reader, or one the class's
    // instances cannot set, gets a descriptor without that part.
    static std::vector<std::shared_ptr<ZKPResultSetDataExchange>> dataExchangeInfoForProperties(
        const std::vector<std::string>& properties, const base::Class& inClass);

    std::int32_t valueCategory() const { return valueCategory_; }
    void setValueCategory(std::int32_t category) { valueCategory_ = category; }
    const std::optional<std::string>& getterSelector() const { return getterSelector_; }
    void setGetterSelector(std::optional<std::string> selector) { getterSelector_ = std::move(selector); }
    ZKPColumnReader getterImp() const { return getterImp_; }
    void setGetterImp(ZKPColumnReader imp) { getterImp_ = imp; }
    const std::string& setterSelector() const { return setterSelector_; }
    void setSetterSelector(std::string selector) { setterSelector_ = std::move(selector); }
    // The property whose setter stores the value; null when instances do not answer the setter.
    const base::Property* setterImp() const { return setterImp_; }
    void setSetterImp(const base::Property* imp) { setterImp_ = imp; }

    std::string className() const override { return "ZKPResultSetDataExchange"; }

private:
    std::int32_t valueCategory_ = kObject;
    std::optional<std::string> getterSelector_;
    ZKPColumnReader getterImp_ = nullptr;
    std::string setterSelector_;
    const base::Property* setterImp_ = nullptr;
};
