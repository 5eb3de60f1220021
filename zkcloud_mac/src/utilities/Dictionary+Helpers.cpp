#include "utilities/Dictionary+Helpers.h"

#include "base/PropertyList.h"

std::string zkwUrlStringForKey(const base::Dictionary& dictionary, std::string_view key) {
    const auto* value = dictionary.find(key);
    if (!value || value->isNull()) return {};
    if (const auto* text = value->asString()) return *text;
    return value->stringValue();
}

std::expected<base::Dictionary, base::Error> mutableCopyDeepWithError(const base::Dictionary& dictionary) {
    auto bytes = base::PropertyList::write(base::Value(dictionary), base::PropertyList::Format::Binary);
    if (!bytes) return std::unexpected(bytes.error());
    auto copy = base::PropertyList::read(*bytes);
    if (!copy) return std::unexpected(copy.error());
    if (const auto* result = copy->asDictionary()) return *result;
    return std::unexpected(base::Error(std::string(base::kPropertyListErrorDomain), base::PropertyList::kReadCorruptError));
}
