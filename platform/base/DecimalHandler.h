#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace base {

// How a decimal result is rounded when digits must go.
enum class RoundingMode {
    Plain,    // half away from zero
    Down,     // toward negative infinity
    Up,       // toward positive infinity
    Bankers,  // half to even
};

// What can go wrong in decimal arithmetic.
enum class DecimalCondition {
    LossOfPrecision,  // the exact result needed more than 38 digits (or digits below 10^-128) and was rounded
    Underflow,        // a nonzero result too small to be represented: it rounds to zero
    Overflow,         // a result too large to be represented
    DivideByZero,
};

// Thrown by decimal operations for a condition the handler raises on.
class DecimalException : public std::runtime_error {
public:
    explicit DecimalException(DecimalCondition condition);
    DecimalCondition condition() const { return condition_; }

private:
    DecimalCondition condition_;
};

// The behaviour of decimal operations: the rounding mode of results that need more than 38 digits, an
// optional scale (fraction digits) every result is rounded to with the same mode, and which conditions
// raise. A condition that does not raise answers not-a-number, except loss of precision, which answers
// the rounded result.
class DecimalHandler {
public:
    // Plain rounding, no scale, raises on nothing.
    DecimalHandler() = default;
    DecimalHandler(RoundingMode roundingMode, std::optional<int> scale, bool raiseOnExactness, bool raiseOnOverflow,
                   bool raiseOnUnderflow, bool raiseOnDivideByZero)
        : roundingMode_(roundingMode),
          scale_(scale),
          raiseOnExactness_(raiseOnExactness),
          raiseOnOverflow_(raiseOnOverflow),
          raiseOnUnderflow_(raiseOnUnderflow),
          raiseOnDivideByZero_(raiseOnDivideByZero) {}

    // The behaviour of operations given no handler: plain rounding, no scale, raises on overflow,
    // underflow and division by zero, not on loss of precision.
    static const DecimalHandler& defaultHandler();

    RoundingMode roundingMode() const { return roundingMode_; }
    std::optional<int> scale() const { return scale_; }
    bool raises(DecimalCondition condition) const {
        switch (condition) {
            case DecimalCondition::LossOfPrecision: return raiseOnExactness_;
            case DecimalCondition::Underflow: return raiseOnUnderflow_;
            case DecimalCondition::Overflow: return raiseOnOverflow_;
            case DecimalCondition::DivideByZero: return raiseOnDivideByZero_;
        }
        return false;
    }

private:
    RoundingMode roundingMode_ = RoundingMode::Plain;
    std::optional<int> scale_;
    bool raiseOnExactness_ = false;
    bool raiseOnOverflow_ = false;
    bool raiseOnUnderflow_ = false;
    bool raiseOnDivideByZero_ = false;
};

}  // namespace base
