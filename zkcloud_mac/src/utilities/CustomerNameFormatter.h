#pragma once

#include "utilities/MaxCharsStringFormatter.h"

// Customer names: at most the validators' longest name, none of the characters they refuse.
class CustomerNameFormatter : public MaxCharsStringFormatter {
public:
    CustomerNameFormatter();

    bool isPartialStringValid(std::string& partial, base::TextRange& proposedSelection, const std::string& original,
                              base::TextRange originalSelection, std::string* errorDescription) const override;
};
