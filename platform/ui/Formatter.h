#pragma once

#include <optional>
#include <string>

#include "base/Strings.h"
#include "base/Value.h"

namespace ui {

// Turns a field's object value into text and back, and checks text while it is typed. Every operation
// has a default: text stands for itself and every partial text is valid.
class Formatter {
public:
    virtual ~Formatter() = default;
    virtual std::string stringForObjectValue(const base::Value& value) const { return value.stringValue(); }
    // The value for a finished text; none with an error description when the text is refused.
    virtual std::optional<base::Value> objectValueForString(const std::string& text, std::string* errorDescription) const {
        (void)errorDescription;
        return base::Value(text);
    }
    // While typing: the proposed text (partial) replaces original. Answering false refuses it; a refusal
    // that changed partial (and the selection) puts that text in the field instead.
    virtual bool isPartialStringValid(std::string& partial, base::TextRange& proposedSelection,
                                      const std::string& original, base::TextRange originalSelection,
                                      std::string* errorDescription) const {
        (void)partial, (void)proposedSelection, (void)original, (void)originalSelection, (void)errorDescription;
        return true;
    }
};

}  // namespace ui
