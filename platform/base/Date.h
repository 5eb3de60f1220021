/*
 * Wraps one double counted from 1970, converting to and from the 2001 reference date by a fixed
 * offset, so arithmetic and comparison work on a single scale.
 */
#pragma once

#include <compare>

namespace base {

// A moment: seconds since 1970-01-01 00:00:00 UTC.
class Date {
public:
    // Seconds between 1970-01-01 and the platform's reference date 2001-01-01 (UTC).
    static constexpr double kReferenceDateOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}
    static constexpr Date fromTimeIntervalSince1970(double s) { return Date(s); }
    // Zero here is stored as 978307200, and timeIntervalSinceReferenceDate subtracts the same
    // offset to give zero back.
    static constexpr Date fromTimeIntervalSinceReferenceDate(double s) { return Date(s + kReferenceDateOffset); }
    static constexpr Date distantPast() { return Date(-62135769600.0); }
    static constexpr Date distantFuture() { return Date(64092211200.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSinceReferenceDate() const { return seconds_ - kReferenceDateOffset; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    // Compares the doubles exactly, without tolerance. The ordering is partial: a NaN date is
    // neither less than, equal to nor greater than another.
    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

}  // namespace base
