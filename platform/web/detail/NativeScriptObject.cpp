#include "web/detail/NativeScriptObject.h"

namespace web::detail {

namespace {

ExportedObject::Arguments convert(const ScriptArguments& arguments) {
    ExportedObject::Arguments converted;
    converted.reserve(arguments.size());
    for (const auto& argument : arguments) converted.push_back(argument.toNative());
    return converted;
}

}  // namespace

ScriptResult NativeScriptObject::valueForKey(std::string_view key) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto native = object_->keyForScriptName(key)) return ScriptValue::fromNative(object_->valueForKey(*native));
    if (auto selector = object_->selectorForScriptName(key)) {
        // A method read as a member: a function bound to the object.
        auto object = object_;
        std::string name = *selector;
        return ScriptValue(ScriptObject::makeFunction([object, name](const std::shared_ptr<ScriptObject>&, const ScriptArguments& arguments) -> ScriptResult {
            auto result = object->invoke(name, convert(arguments));
            return result ? ScriptValue::fromNative(*result) : ScriptValue();
        }));
    }
    return ScriptValue();
}

std::expected<void, ScriptException> NativeScriptObject::setValue(std::string_view, ScriptValue) {
    // Exported keys are read-only for the page; writes are dropped as the script world drops writes to
    // read-only members.
    return {};
}

std::expected<void, ScriptException> NativeScriptObject::removeKey(std::string_view) { return {}; }

ScriptResult NativeScriptObject::callMethod(std::string_view name, const ScriptArguments& arguments) {
    ZK_DCHECK_MAIN_THREAD();
    auto selector = object_->selectorForScriptName(name);
    if (!selector) return raise("TypeError: " + std::string(name) + " is not a function");
    auto result = object_->invoke(*selector, convert(arguments));
    return result ? ScriptValue::fromNative(*result) : ScriptValue();
}

}  // namespace web::detail
