/*
 * Keeps one optional text, so that no text at all stays distinct from an empty one.
 */
#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// A record holding one text.
class ZKPScorableString : public base::Object {
public:
    std::string className() const override { return "ZKPScorableString"; }

    // Returns the field itself, so a later setScorableString changes what the holder sees.
    const std::optional<std::string>& scorableString() const { return scorableString_; }
    void setScorableString(std::optional<std::string> v) { scorableString_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> scorableString_;
};
