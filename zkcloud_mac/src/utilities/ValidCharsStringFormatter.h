#pragma once

#include "base/CharacterSet.h"
#include "ui/Formatter.h"

// Free text limited to letters and digits of every script plus ".,:!&? ".
class ValidCharsStringFormatter : public ui::Formatter {
public:
    ValidCharsStringFormatter() : validChars_(makeValidChars()) {}

    const base::CharacterSet& validChars() const { return validChars_; }

    // The text of a text value; "" for anything else.
    std::string stringForObjectValue(const base::Value& value) const override;
    bool isPartialStringValid(std::string& partial, base::TextRange& proposedSelection, const std::string& original,
                              base::TextRange originalSelection, std::string* errorDescription) const override;

    static base::CharacterSet makeValidChars();

private:
    base::CharacterSet validChars_;
};
