#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// A localized e-mail text whose placeholders, written "{{" name "}}", are filled with values.
class ZKPEmailTemplate : public base::Object {
public:
    explicit ZKPEmailTemplate(std::optional<std::string> templateString)
        : localizedTemplateString_(std::move(templateString)) {}

    // Replaces, for each name of the map in its order, every occurrence of "{{name}}" (letter case
    // ignored) by the name's value; a value holding a placeholder of a later name is filled by that later
    // pass. A missing or empty template is a programming error (base::InternalInconsistency).
    std::optional<std::string> applyData(const base::Dictionary& data) const;

    const std::optional<std::string>& localizedTemplateString() const { return localizedTemplateString_; }
    void setLocalizedTemplateString(std::optional<std::string> templateString) {
        localizedTemplateString_ = std::move(templateString);
    }

    std::string className() const override { return "ZKPEmailTemplate"; }

private:
    std::optional<std::string> localizedTemplateString_;
};
