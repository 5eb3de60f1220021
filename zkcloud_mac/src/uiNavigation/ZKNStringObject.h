#pragma once

#include <string>

#include "base/Object.h"

// A text as a message payload (the route of the page dialog message).
class ZKNStringObject : public base::Object {
public:
    explicit ZKNStringObject(std::string string) : string_(std::move(string)) {}
    std::string className() const override { return "ZKNStringObject"; }
    std::string description() const override { return string_; }
    bool isEqual(const base::Object& other) const override {
        const auto* text = dynamic_cast<const ZKNStringObject*>(&other);
        return text && text->string_ == string_;
    }
    const std::string& string() const { return string_; }

private:
    std::string string_;
};
