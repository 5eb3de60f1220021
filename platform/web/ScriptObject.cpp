#include "web/ScriptObject.h"

#include "base/Strings.h"
#include "web/detail/ScriptInterpreter.h"

namespace web {

ScriptObject::~ScriptObject() = default;

std::shared_ptr<ScriptObject> ScriptObject::make() { return std::make_shared<ScriptObject>(); }

std::shared_ptr<ScriptObject> ScriptObject::makeFunction(Function function) {
    auto object = make();
    object->function_ = std::move(function);
    return object;
}

std::shared_ptr<ScriptObject> ScriptObject::makeArray(std::vector<ScriptValue> elements) {
    auto object = make();
    for (std::size_t i = 0; i < elements.size(); ++i) (void)object->setValue(std::to_string(i), std::move(elements[i]));  // plain members cannot raise
    (void)object->setValue("length", ScriptValue(static_cast<double>(elements.size())));
    return object;
}

ScriptObject::Member* ScriptObject::find(std::string_view key) {
    for (auto& member : members_) {
        if (member.key == key) return &member;
    }
    return nullptr;
}

ScriptResult ScriptObject::valueForKey(std::string_view key) {
    ZK_DCHECK_MAIN_THREAD();
    Member* member = find(key);
    if (!member) return ScriptValue();
    if (member->getter) {
        auto getter = member->getter;  // may change the members
        return getter();
    }
    return member->value;
}

std::expected<void, ScriptException> ScriptObject::setValue(std::string_view key, ScriptValue value) {
    ZK_DCHECK_MAIN_THREAD();
    if (Member* member = find(key)) {
        member->getter = nullptr;
        member->value = std::move(value);
    } else {
        members_.push_back({std::string(key), std::move(value), nullptr});
    }
    return {};
}

std::expected<void, ScriptException> ScriptObject::removeKey(std::string_view key) {
    ZK_DCHECK_MAIN_THREAD();
    std::erase_if(members_, [&](const Member& member) { return member.key == key; });
    return {};
}

ScriptResult ScriptObject::callMethod(std::string_view name, const ScriptArguments& arguments) {
    auto member = valueForKey(name);
    if (!member) return member;
    if (!member->isFunction()) return raise("TypeError: " + std::string(name) + " is not a function");
    return member->object()->call(shared_from_this(), arguments);
}

ScriptResult ScriptObject::call(const std::shared_ptr<ScriptObject>& thisObject, const ScriptArguments& arguments) {
    ZK_DCHECK_MAIN_THREAD();
    if (!function_) return raise("TypeError: object is not a function");
    auto function = function_;
    return function(thisObject, arguments);
}

std::vector<std::string> ScriptObject::keys() const {
    std::vector<std::string> keys;
    keys.reserve(members_.size());
    for (const auto& member : members_) keys.push_back(member.key);
    return keys;
}

ScriptResult ScriptObject::valueForKeyPath(std::string_view keyPath) {
    ScriptValue current(shared_from_this());
    for (auto step : base::split(keyPath, '.')) {
        if (!current.isObject()) {
            return raise("TypeError: " + current.typeOf() + " is not an object (evaluating '" + std::string(step) + "')");
        }
        auto next = current.object()->valueForKey(step);
        if (!next) return next;
        current = *next;
    }
    return current;
}

std::uint32_t ScriptObject::length() {
    auto value = valueForKey("length");
    if (!value || !value->isNumber() || value->number() < 0) return 0;
    return static_cast<std::uint32_t>(value->number());
}

ScriptResult ScriptObject::evaluate(std::string_view script) {
    ZK_DCHECK_MAIN_THREAD();
    if (evaluator_) {
        auto evaluator = evaluator_;
        return evaluator(*this, script);
    }
    return detail::interpret(*this, script);
}

void ScriptObject::defineGetter(std::string key, Getter getter) {
    ZK_DCHECK_MAIN_THREAD();
    if (Member* member = find(key)) {
        member->value = ScriptValue();
        member->getter = std::move(getter);
    } else {
        members_.push_back({std::move(key), ScriptValue(), std::move(getter)});
    }
}

void ScriptObject::defineFunction(std::string key, Function function) {
    (void)setValue(key, ScriptValue(makeFunction(std::move(function))));  // plain members cannot raise
}

}  // namespace web
