#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

namespace web {

// A native object that pages may reach once it is set as a member of a window object
// (`window->setValue("name", ScriptValue::native(object))`). The object defines its native operations
// and readable keys; the allow-lists below decide which of them the page sees and under which names.
// Anything the lists leave out is, for the page, not there: reading gives undefined, calling raises.
//
// Arguments arrive converted (ScriptValue::toNative): numbers for booleans and numbers, strings, null,
// script objects for objects; an undefined argument, or one the page did not pass, is absent.
class ExportedObject : public base::Object {
public:
    using Arguments = std::vector<std::optional<base::Value>>;
    // Absent: the operation answers nothing (undefined for the page).
    using Operation = std::function<std::optional<base::Value>(const Arguments&)>;
    using KeyGetter = std::function<base::Value()>;

    ~ExportedObject() override;

    // Allow-lists: by default nothing is exported.
    virtual bool isSelectorExcludedFromWebScript(std::string_view /*selector*/) const { return true; }
    virtual bool isKeyExcludedFromWebScript(std::string_view /*key*/) const { return true; }
    // Renames; absent keeps the default name.
    virtual std::optional<std::string> webScriptNameForSelector(std::string_view /*selector*/) const { return std::nullopt; }
    virtual std::optional<std::string> webScriptNameForKey(std::string_view /*key*/) const { return std::nullopt; }

    // The default script name of a selector: every ":" becomes "_" and every "_" becomes "$"
    // ("openNewWindow:" gives "openNewWindow_").
    static std::string defaultScriptName(std::string_view selector);

    // The page side. The operation or key that the script name reaches, if the allow-lists export one.
    std::optional<std::string> selectorForScriptName(std::string_view scriptName) const;
    std::optional<std::string> keyForScriptName(std::string_view scriptName) const;
    // Runs an exported operation / reads an exported key (by native name).
    std::optional<base::Value> invoke(std::string_view selector, const Arguments& arguments) const;
    base::Value valueForKey(std::string_view key) const;
    // The script names the page can see.
    std::vector<std::string> scriptNames() const;

protected:
    // Every native operation and key the object has, exported or not; the allow-lists pick.
    void defineOperation(std::string selector, Operation operation);
    void defineKey(std::string key, KeyGetter getter);

private:
    std::string scriptNameOfSelector(std::string_view selector) const;
    std::string scriptNameOfKey(std::string_view key) const;

    std::vector<std::pair<std::string, Operation>> operations_;
    std::vector<std::pair<std::string, KeyGetter>> keys_;
};

}  // namespace web
