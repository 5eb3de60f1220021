#include "framework_extensions/ZKPObjectExtensions.h"

#include "base/Class.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "utilities/ZKPLogger.h"

std::string getModelEntityName(const base::Class& cls) { return cls.name(); }

std::vector<const base::Class*> classesConformingToProtocol(std::string_view protocol) {
    std::vector<const base::Class*> out;
    out.reserve(10);
    for (const base::Class* c : base::Class::classesConformingTo(protocol)) out.push_back(c);
    return out;
}

std::optional<std::string> getJSONString(const base::Value& value) {
    if (!value.isArray() && !value.isDictionary() && !value.isString() && !value.isNumber() && !value.isNull())
        return std::nullopt;
    auto text = base::JSON::write(value, true);
    if (!text) return std::nullopt;
    return std::move(*text);
}

namespace {

bool hasOperation(const base::Object& object, std::string_view selector) {
    const base::Class* cls = object.objectClass();
    return cls && cls->operation(selector);
}

}  // namespace

base::Value performIfPossibleSelector(base::Object& object, std::string_view selector) {
    if (!object.respondsTo(selector)) return {};
    return hasOperation(object, selector) ? object.perform(selector) : object.valueForKey(selector);
}

base::Value performIfPossibleSelector(base::Object& object, std::string_view selector, const base::Value& argument) {
    if (!hasOperation(object, selector)) return {};
    return object.perform(selector, {argument});
}

bool boolValueFromSelector(base::Object& object, std::string_view selector) {
    if (!object.respondsTo(selector)) {
        ZKP_LOG_WARNING(base::format("%@: %@ does not respond to %@.", "boolValueFromSelector:", object.className(),
                                     selector));
        return false;
    }
    return performIfPossibleSelector(object, selector).boolValue();
}
