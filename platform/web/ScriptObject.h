#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "web/ScriptValue.h"

namespace web {

using ScriptResult = std::expected<ScriptValue, ScriptException>;

// An object of the page's script world as native code reaches it: a frame's window object, an object a
// page handed over, a function. Members are read, written, removed and called by name; arrays answer
// "length" and their elements by index. Any operation may raise, as page code may. Main thread only.
//
// This class holds its members itself (the headless engine's script world); an engine with a script
// world of its own derives from it and answers the virtual operations from there.
class ScriptObject : public base::Object, public std::enable_shared_from_this<ScriptObject> {
public:
    using Function = std::function<ScriptResult(const std::shared_ptr<ScriptObject>& thisObject, const ScriptArguments& arguments)>;
    using Getter = std::function<ScriptResult()>;
    using Evaluator = std::function<ScriptResult(ScriptObject& global, std::string_view script)>;

    static std::shared_ptr<ScriptObject> make();
    static std::shared_ptr<ScriptObject> makeFunction(Function function);
    static std::shared_ptr<ScriptObject> makeArray(std::vector<ScriptValue> elements);

    ScriptObject() = default;
    ~ScriptObject() override;
    std::string className() const override { return "WebScriptObject"; }

    // A missing member is undefined.
    [[nodiscard]] virtual ScriptResult valueForKey(std::string_view key);
    [[nodiscard]] virtual std::expected<void, ScriptException> setValue(std::string_view key, ScriptValue value);
    [[nodiscard]] virtual std::expected<void, ScriptException> removeKey(std::string_view key);
    // Calls the member function `name` with this object as `this`; a member that is no function raises.
    [[nodiscard]] virtual ScriptResult callMethod(std::string_view name, const ScriptArguments& arguments);
    // For function objects: calls it; any other object raises.
    [[nodiscard]] virtual ScriptResult call(const std::shared_ptr<ScriptObject>& thisObject, const ScriptArguments& arguments);
    virtual bool isFunction() const { return static_cast<bool>(function_); }
    // Names of the own members, in the order they were first set.
    virtual std::vector<std::string> keys() const;

    // "a.b.c": each step reads a member of the object the step before gave; a step on undefined or null raises.
    [[nodiscard]] ScriptResult valueForKeyPath(std::string_view keyPath);
    [[nodiscard]] ScriptResult valueAtIndex(std::uint32_t index) { return valueForKey(std::to_string(index)); }
    [[nodiscard]] std::expected<void, ScriptException> setValueAtIndex(std::uint32_t index, ScriptValue value) {
        return setValue(std::to_string(index), std::move(value));
    }
    // "length" read as a count; 0 when it is no number.
    std::uint32_t length();

    // Evaluates script text with this object as the global scope: through the evaluator when one is set
    // (a window object's engine sets one), else through the small built-in interpreter (member paths,
    // typeof, calls with literal arguments, assignments of literals).
    [[nodiscard]] virtual ScriptResult evaluate(std::string_view script);
    void setEvaluator(Evaluator evaluator) { evaluator_ = std::move(evaluator); }

    // Members whose reading runs native code (and may raise), and function members.
    void defineGetter(std::string key, Getter getter);
    void defineFunction(std::string key, Function function);

private:
    struct Member {
        std::string key;
        ScriptValue value;
        Getter getter;
    };
    Member* find(std::string_view key);

    std::vector<Member> members_;
    Function function_;
    Evaluator evaluator_;
};

// Raises from native code the way the script world does.
inline std::unexpected<ScriptException> raise(std::string message) { return std::unexpected(ScriptException{std::move(message)}); }

}  // namespace web
