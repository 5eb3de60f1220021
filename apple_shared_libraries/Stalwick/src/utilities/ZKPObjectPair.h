#pragma once

#include <string>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

// Small value holders with plain accessors. They take no locks.

class ZKPObjectPair : public base::Object {
public:
    ZKPObjectPair() = default;
    ZKPObjectPair(base::Value first, base::Value second) : first_(std::move(first)), second_(std::move(second)) {}
    const base::Value& first() const { return first_; }
    void setFirst(base::Value value) { first_ = std::move(value); }
    const base::Value& second() const { return second_; }
    void setSecond(base::Value value) { second_ = std::move(value); }

    // Referenced by users that make rows by class, so that the registration is linked with them.
    static const base::Class& runtimeClass;

private:
    base::Value first_, second_;
};

class ZKPStringDateTuple : public base::Object {
public:
    ZKPStringDateTuple() = default;
    ZKPStringDateTuple(std::string stringValue, base::Date dateValue)
        : stringValue_(std::move(stringValue)), dateValue_(dateValue) {}
    const std::string& stringValue() const { return stringValue_; }
    void setStringValue(std::string value) { stringValue_ = std::move(value); }
    base::Date dateValue() const { return dateValue_; }
    void setDateValue(base::Date value) { dateValue_ = value; }

    // Referenced by users that make rows by class, so that the registration is linked with them.
    static const base::Class& runtimeClass;

private:
    std::string stringValue_;
    base::Date dateValue_;
};

class ZKPStringStringTuple : public base::Object {
public:
    ZKPStringStringTuple() = default;
    ZKPStringStringTuple(std::string stringValue1, std::string stringValue2)
        : stringValue1_(std::move(stringValue1)), stringValue2_(std::move(stringValue2)) {}
    const std::string& stringValue1() const { return stringValue1_; }
    void setStringValue1(std::string value) { stringValue1_ = std::move(value); }
    const std::string& stringValue2() const { return stringValue2_; }
    void setStringValue2(std::string value) { stringValue2_ = std::move(value); }

    // Referenced by users that make rows by class, so that the registration is linked with them.
    static const base::Class& runtimeClass;

private:
    std::string stringValue1_, stringValue2_;
};
