#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

// One answer of the services platform: the parsed JSON, what the service's processing block made of it
// (not archived: a record read back has no model), when it was cached and which service class made it.
class VexoServiceResponse : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    static constexpr std::string_view kJSONKey = "json";
    static constexpr std::string_view kCacheDateKey = "cacheDate";
    static constexpr std::string_view kParentServiceClassKey = "parentServiceClass";
    static constexpr std::string_view kIsFromMockServiceKey = "isFromMockService";

    VexoServiceResponse() = default;
    VexoServiceResponse(base::Value json, std::string parentServiceClass, bool isFromMockService = false)
        : json_(std::move(json)), parentServiceClass_(std::move(parentServiceClass)), isFromMockService_(isFromMockService) {}
    std::string className() const override { return "VexoServiceResponse"; }
    // Names the class and the JSON's keys, never their values.
    std::string description() const override;

    const base::Value& model() const { return model_; }
    void setModel(base::Value model) { model_ = std::move(model); }
    const base::Value& json() const { return json_; }
    void setJson(base::Value json) { json_ = std::move(json); }
    const std::optional<base::Date>& cacheDate() const { return cacheDate_; }
    void setCacheDate(std::optional<base::Date> date) { cacheDate_ = date; }
    const std::string& parentServiceClass() const { return parentServiceClass_; }
    void setParentServiceClass(std::string name) { parentServiceClass_ = std::move(name); }
    bool isFromMockService() const { return isFromMockService_; }
    void setIsFromMockService(bool mock) { isFromMockService_ = mock; }

    // Same JSON (both dictionaries or both arrays), cache date and class; model and mock flag aside.
    bool isEqualToServiceResponse(const VexoServiceResponse& other) const;
    bool jsonPropertyIsEqual(const base::Value& otherJSON) const;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    base::Value model_;
    base::Value json_;
    std::optional<base::Date> cacheDate_;
    std::string parentServiceClass_;
    bool isFromMockService_ = false;
};
