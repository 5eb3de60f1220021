#pragma once

#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Object.h"
#include "base/Value.h"

// The record of the local-storage archive: a copy of the whole store (origin to its ordered keys and
// pairs) under "storageDictionary". No version.
class ZKWLocalStorageArchive : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    static constexpr std::string_view kStorageDictionaryKey = "storageDictionary";

    ZKWLocalStorageArchive() = default;
    explicit ZKWLocalStorageArchive(base::Dictionary storage) : storageDictionary_(std::move(storage)) {}
    std::string className() const override { return "ZKWLocalStorageArchive"; }

    const base::Dictionary& storageDictionary() const { return storageDictionary_; }

    void encodeWithCoder(base::Coder& coder) const override;
    // Refuses a record without a dictionary.
    bool initWithCoder(base::Coder& coder) override;

private:
    base::Dictionary storageDictionary_;
};
