#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Object.h"

// The number of bank transactions waiting for review over all bank-feed accounts.
class DTXFeedDTO : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    // Spelled so in the archive.
    static constexpr std::string_view kCountKey = "numUnaccpetedTransactions";

    DTXFeedDTO() = default;
    explicit DTXFeedDTO(std::int64_t count) : numUnacceptedTransactions_(count) {}
    std::string className() const override { return "DTXFeedDTO"; }

    std::int64_t numUnacceptedTransactions() const { return numUnacceptedTransactions_; }

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    std::int64_t numUnacceptedTransactions_ = 0;
};
