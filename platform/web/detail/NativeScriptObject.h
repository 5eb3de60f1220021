/*
 * Wraps a native object as a script object whose reads and calls go through the object's own name
 * lookups, so a script name without a match reads as undefined and raises when called, while
 * writes and removals change nothing.
 */
#pragma once

#include <memory>

#include "web/ExportedObject.h"
#include "web/ScriptObject.h"

namespace web::detail {

// An exported native object as the page sees it: only what its allow-lists export.
class NativeScriptObject : public ScriptObject {
public:
    explicit NativeScriptObject(std::shared_ptr<ExportedObject> object) : object_(std::move(object)) {}

    const std::shared_ptr<ExportedObject>& nativeObject() const { return object_; }

    [[nodiscard]] ScriptResult valueForKey(std::string_view key) override;
    [[nodiscard]] std::expected<void, ScriptException> setValue(std::string_view key, ScriptValue value) override;
    [[nodiscard]] std::expected<void, ScriptException> removeKey(std::string_view key) override;
    [[nodiscard]] ScriptResult callMethod(std::string_view name, const ScriptArguments& arguments) override;
    std::vector<std::string> keys() const override { return object_->scriptNames(); }

private:
    // Shared, because a method read as a member captures the object and may outlive this wrapper.
    std::shared_ptr<ExportedObject> object_;
};

}  // namespace web::detail
