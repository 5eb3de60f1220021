#pragma once

#include <cstdint>

#include "ui/Formatter.h"

// Text fields of limited length: a proposal is valid when it has at most maxChars characters (UTF-16
// units). Text stands for itself.
class MaxCharsStringFormatter : public ui::Formatter {
public:
    MaxCharsStringFormatter() = default;  // 0: only the empty text
    explicit MaxCharsStringFormatter(std::uint64_t maxChars) : maxChars_(maxChars) {}

    std::uint64_t maxChars() const { return maxChars_; }
    void setMaxChars(std::uint64_t maxChars) { maxChars_ = maxChars; }

    // The text of a text value; "" for anything else.
    std::string stringForObjectValue(const base::Value& value) const override;
    bool isPartialStringValid(std::string& partial, base::TextRange& proposedSelection, const std::string& original,
                              base::TextRange originalSelection, std::string* errorDescription) const override;

private:
    std::uint64_t maxChars_ = 0;
};
