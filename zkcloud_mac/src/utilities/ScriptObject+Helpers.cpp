#include "utilities/ScriptObject+Helpers.h"

#include "base/Format.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"

namespace {

void report(const web::ScriptObject& object, const char* operation, const web::ScriptException& exception,
            const std::optional<std::string>& keyLine) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackException(exception.message, object.className(), operation);
    if (keyLine) ZKP_LOG_WARNING(*keyLine);
    ZKP_LOG_WARNING(base::format("Exception: %@", exception.message));
}

}  // namespace

bool boolValue(const std::optional<web::ScriptValue>& value) {
    if (!value || value->isUndefined()) {
        ZKP_LOG_WARNING("Attempting to convert a cfBooleanRef to BOOL with a nil object. Returning NO");
        return false;
    }
    return value->truthy();
}

std::optional<web::ScriptValue> getValueSafelyForKey(web::ScriptObject& object, std::string_view key) {
    auto value = object.valueForKey(key);
    if (value) return *value;
    report(object, "getValueSafelyForKey:", value.error(), base::format("Unable to get value for key:'%@'", key));
    return std::nullopt;
}

bool getBoolSafelyForKey(web::ScriptObject& object, std::string_view key) {
    auto value = object.valueForKey(key);
    if (value) return boolValue(*value);
    report(object, "getBoolSafelyForKey:", value.error(), base::format("Unable to get value for key:'%@'", key));
    return boolValue(std::nullopt);
}

void removeWebScriptKeySafely(web::ScriptObject& object, std::string_view key) {
    auto removed = object.removeKey(key);
    if (!removed)
        report(object, "removeWebScriptKeySafely:", removed.error(),
               base::format("Unable to remove value for key:'%@'", key));
}

std::vector<web::ScriptValue> arrayValue(web::ScriptObject& object) {
    std::vector<web::ScriptValue> elements;
    const std::uint32_t count = object.length();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto element = object.valueAtIndex(i);
        if (!element) {
            report(object, "arrayValue", element.error(), std::nullopt);
            break;
        }
        elements.push_back(*element);
    }
    return elements;
}
