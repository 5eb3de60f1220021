#include "web/ScriptValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "web/ExportedObject.h"
#include "web/ScriptObject.h"
#include "web/detail/NativeScriptObject.h"

namespace web {

ScriptValue ScriptValue::null() {
    ScriptValue value;
    value.type_ = Type::Null;
    return value;
}

ScriptValue::ScriptValue(bool b) : type_(Type::Boolean), boolean_(b) {}
ScriptValue::ScriptValue(double n) : type_(Type::Number), number_(n) {}
ScriptValue::ScriptValue(std::string s) : type_(Type::String), string_(std::move(s)) {}
ScriptValue::ScriptValue(std::shared_ptr<ScriptObject> object) {
    if (object) {
        type_ = Type::Object;
        object_ = std::move(object);
    } else {
        type_ = Type::Null;
    }
}

ScriptValue ScriptValue::native(const std::shared_ptr<ExportedObject>& object) {
    if (!object) return null();
    return ScriptValue(std::shared_ptr<ScriptObject>(std::make_shared<detail::NativeScriptObject>(object)));
}

std::shared_ptr<ExportedObject> ScriptValue::nativeObject() const {
    auto native = std::dynamic_pointer_cast<detail::NativeScriptObject>(object_);
    return native ? native->nativeObject() : nullptr;
}

bool ScriptValue::isFunction() const { return type_ == Type::Object && object_->isFunction(); }

bool ScriptValue::truthy() const {
    switch (type_) {
        case Type::Undefined:
        case Type::Null: return false;
        case Type::Boolean: return boolean_;
        case Type::Number: return number_ != 0 && !std::isnan(number_);
        case Type::String: return !string_.empty();
        case Type::Object: return true;
    }
    return false;
}

std::string ScriptValue::typeOf() const {
    switch (type_) {
        case Type::Undefined: return "undefined";
        case Type::Null: return "object";
        case Type::Boolean: return "boolean";
        case Type::Number: return "number";
        case Type::String: return "string";
        case Type::Object: return isFunction() ? "function" : "object";
    }
    return "undefined";
}

std::string ScriptValue::numberText(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    if (ec != std::errc()) return "NaN";
    return std::string(buffer, end);
}

std::string ScriptValue::evaluationText() const {
    switch (type_) {
        case Type::Boolean: return boolean_ ? "true" : "false";
        case Type::Number: return numberText(number_);
        case Type::String: return string_;
        default: return "";
    }
}

std::optional<base::Value> ScriptValue::toNative() const {
    switch (type_) {
        case Type::Undefined: return std::nullopt;
        case Type::Null: return base::Value();
        case Type::Boolean: return base::Value(static_cast<std::int64_t>(boolean_ ? 1 : 0));
        case Type::Number:
            if (std::isfinite(number_) && std::trunc(number_) == number_ && std::fabs(number_) < 9.0e15)
                return base::Value(static_cast<std::int64_t>(number_));
            return base::Value(number_);
        case Type::String: return base::Value(string_);
        case Type::Object:
            if (auto native = std::dynamic_pointer_cast<detail::NativeScriptObject>(object_))
                return base::Value(std::static_pointer_cast<base::Object>(native->nativeObject()));
            return base::Value(std::static_pointer_cast<base::Object>(object_));
    }
    return std::nullopt;
}

ScriptValue ScriptValue::fromNative(const base::Value& value) {
    switch (value.type()) {
        case base::Value::Type::Null: return null();
        case base::Value::Type::Bool: return ScriptValue(*value.asBool());
        case base::Value::Type::Integer: return ScriptValue(static_cast<double>(*value.asInteger()));
        case base::Value::Type::Double: return ScriptValue(*value.asDouble());
        case base::Value::Type::String: return ScriptValue(*value.asString());
        case base::Value::Type::Array: {
            std::vector<ScriptValue> elements;
            for (const auto& element : *value.asArray()) elements.push_back(fromNative(element));
            return ScriptValue(ScriptObject::makeArray(std::move(elements)));
        }
        case base::Value::Type::Object: {
            auto object = value.asObject();
            if (auto script = std::dynamic_pointer_cast<ScriptObject>(object)) return ScriptValue(script);
            if (auto exported = std::dynamic_pointer_cast<ExportedObject>(object)) return native(exported);
            return ScriptValue();
        }
        default: {
            if (value.isNumber()) return ScriptValue(value.asDouble().value_or(0));
            return ScriptValue();
        }
    }
}

bool ScriptValue::operator==(const ScriptValue& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Undefined:
        case Type::Null: return true;
        case Type::Boolean: return boolean_ == other.boolean_;
        case Type::Number: return number_ == other.number_;
        case Type::String: return string_ == other.string_;
        case Type::Object: return object_ == other.object_;
    }
    return false;
}

}  // namespace web
