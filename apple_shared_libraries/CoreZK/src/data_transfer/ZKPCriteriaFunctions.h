#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

// The functions that bracket tokens of sync filters may call ("[ZKPSomeClass someValue]",
// "[ZKPSomeClass valueFor:text]"), and the expansion of those tokens. Only registered functions are
// called: a token names a registered class and one of the functions registered for it under its exact
// selector, never an arbitrary operation of the class. Registration happens once, from static
// initialisers; the registry is read from any thread afterwards.
class ZKPCriteriaFunctions {
public:
    // The argument text of a one-argument function; none for a function of no argument.
    using Body = std::function<base::Value(const std::optional<std::string>& argument)>;

    // Registers a function of the class under its selector ("value" takes no argument, "valueFor:" one).
    // `arity` is the number of arguments the function takes; only 0 and 1 can be called. Answers true so
    // that a constant can hold it; a later registration of the same class and selector replaces it.
    static bool registerFunction(std::string className, std::string selector, int arity, Body body);

    // How a token's value becomes text and how token errors are logged.
    struct Style {
        // Dates are written one second earlier.
        bool shiftDates = true;
        // The selector errors end "for criteria %@" with the whole text instead of "for expression %@"
        // with the token.
        bool reportWholeCriteria = false;
    };

    // The text with every "[...]" token (the shortest text between "[" and the next "]" on one line)
    // replaced by its value text; none for none. Text outside the tokens stays as written.
    static std::optional<std::string> expandCriteria(const std::optional<std::string>& text, Style style);
    // The value of one token (the text inside the brackets); null without a space, for an unknown class,
    // an unknown selector or a function of another arity, the last three logged.
    static base::Value evaluateExpression(std::string_view expression, Style style,
                                          std::string_view criteria = {});
    // "" for null; a date as UTC text with milliseconds (one second earlier when shifting); anything else
    // its description.
    static std::string getValueDescription(const base::Value& value, bool shiftDates);

    // The condition with its first literal "%@" replaced by the operand's text ("(null)" for none). Every
    // other percent sign stays as written: a filter is never a format text.
    static std::string substituteOperand(std::string_view condition, const base::Value& operand);
};
