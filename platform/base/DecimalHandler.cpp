/*
 * Turns a decimal condition into the fixed message its exception carries, and holds the one shared
 * handler for the default behaviour.
 */
#include "base/DecimalHandler.h"

namespace base {

namespace {

const char* conditionText(DecimalCondition condition) {
    switch (condition) {
        case DecimalCondition::LossOfPrecision: return "Decimal loss of precision";
        case DecimalCondition::Underflow: return "Decimal underflow";
        case DecimalCondition::Overflow: return "Decimal overflow";
        case DecimalCondition::DivideByZero: return "Decimal division by zero";
    }
    return "Decimal error";
}

}  // namespace

DecimalException::DecimalException(DecimalCondition condition)
    : std::runtime_error(conditionText(condition)), condition_(condition) {}

const DecimalHandler& DecimalHandler::defaultHandler() {
    // The four flags go in the order exactness, overflow, underflow, division by zero, so just the
    // first is off here.
    static const DecimalHandler handler(RoundingMode::Plain, std::nullopt, false, true, true, true);
    return handler;
}

}  // namespace base
