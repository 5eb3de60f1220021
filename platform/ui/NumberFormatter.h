#pragma once

#include <optional>
#include <string>

#include "base/NumberFormatter.h"
#include "ui/Formatter.h"

namespace ui {

// A field formatter for numbers: numbers are written and texts read through the number formatter it
// holds; a text that is no number is refused.
class NumberFormatter : public Formatter {
public:
    NumberFormatter() = default;
    explicit NumberFormatter(base::NumberFormatter::Style style) : numbers_(style) {}

    base::NumberFormatter& numberFormatter() { return numbers_; }
    const base::NumberFormatter& numberFormatter() const { return numbers_; }

    std::string stringForObjectValue(const base::Value& value) const override;
    std::optional<base::Value> objectValueForString(const std::string& text, std::string* errorDescription) const override;

private:
    base::NumberFormatter numbers_;
};

}  // namespace ui
