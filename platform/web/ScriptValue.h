#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

namespace web {

class ScriptObject;
class ExportedObject;

// A value of the page's script world: undefined, null, boolean, number, string or an object (functions
// and arrays are objects).
class ScriptValue {
public:
    enum class Type { Undefined, Null, Boolean, Number, String, Object };

    ScriptValue() = default;  // undefined
    static ScriptValue undefined() { return {}; }
    static ScriptValue null();
    ScriptValue(bool b);
    ScriptValue(double n);
    ScriptValue(int n) : ScriptValue(static_cast<double>(n)) {}
    ScriptValue(std::int64_t n) : ScriptValue(static_cast<double>(n)) {}
    ScriptValue(std::string s);
    ScriptValue(std::string_view s) : ScriptValue(std::string(s)) {}
    ScriptValue(const char* s) : ScriptValue(std::string(s)) {}
    ScriptValue(std::shared_ptr<ScriptObject> object);
    // A native object as the page sees it: through its allow-lists.
    static ScriptValue native(const std::shared_ptr<ExportedObject>& object);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    bool isFunction() const;

    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    const std::string& string() const { return string_; }
    const std::shared_ptr<ScriptObject>& object() const { return object_; }
    // The native object an exported object's value stands for; null for any other value.
    std::shared_ptr<ExportedObject> nativeObject() const;

    // The script's truth of the value (objects are true, "" and 0 are false).
    bool truthy() const;
    // The script's `typeof`: "undefined", "object" (null too), "boolean", "number", "string", "function".
    std::string typeOf() const;
    // The text an evaluation answers: strings as they are, numbers in the script's shortest form, "true" /
    // "false"; "" for undefined, null and objects.
    std::string evaluationText() const;
    // The script's number-to-text rule (integers without a fraction, NaN, Infinity).
    static std::string numberText(double n);

    // The platform's argument conversion for native code: booleans and numbers become numbers (integers
    // when whole), strings strings, null the null value, objects the object (the native object itself for
    // an exported one); undefined is absent ("missing").
    std::optional<base::Value> toNative() const;
    // Back the other way: bool, numbers, strings, null; objects that are script objects or exported objects;
    // arrays become script arrays. Other values are undefined.
    static ScriptValue fromNative(const base::Value& value);

    bool operator==(const ScriptValue& other) const;

private:
    Type type_ = Type::Undefined;
    bool boolean_ = false;
    double number_ = 0;
    std::string string_;
    std::shared_ptr<ScriptObject> object_;
};

using ScriptArguments = std::vector<ScriptValue>;

// What a script raised.
struct ScriptException {
    std::string message;
};

}  // namespace web
