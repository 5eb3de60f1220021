#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "base/Value.h"

inline constexpr std::string_view ZKP_V3_TAG = "Tag";

// The tags of the contact details.
inline constexpr std::string_view ZKP_CONTACT_TAG_BUSINESS = "Business";
inline constexpr std::string_view ZKP_CONTACT_TAG_MOBILE = "Mobile";
inline constexpr std::string_view ZKP_CONTACT_TAG_FAX = "Fax";
inline constexpr std::string_view ZKP_CONTACT_TAG_OTHER = "Other";
inline constexpr std::string_view ZKP_CONTACT_TAG_HOME = "Home";
inline constexpr std::string_view ZKP_ADDRESS_TAG_BILLING = "Billing";
inline constexpr std::string_view ZKP_ADDRESS_TAG_SHIPPING = "Shipping";

// A tagged contact detail: its tag (`type`) names its role within its list. Each kind adds one text.
class ZKPContactInfo : public base::Object, public base::Coding, public base::Copying {
public:
    using OptionalString = std::optional<std::string>;

    ZKPContactInfo() = default;

    const OptionalString& type() const { return type_; }
    void setType(OptionalString type) { type_ = std::move(type); }

    // Writes the detail's members into the body: here "Tag" (absent without a tag).
    virtual void toV3Map(base::Dictionary& body) const;
    // A new body filled by toV3Map(body).
    base::Dictionary toV3Dictionary() const;

    // A new detail of the receiver's class with the same tag (each kind adds its text).
    std::shared_ptr<base::Object> copy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    static base::Value optionalValue(const OptionalString& text) { return text ? base::Value(*text) : base::Value(); }
    static std::optional<base::Value> member(const OptionalString& text) {
        return text ? std::optional<base::Value>(*text) : std::nullopt;
    }
    static OptionalString decodeText(base::Coder& coder, std::string_view key);

private:
    OptionalString type_;
};

// A list of contact details as the entities hold it: absent rather than empty.
template <class T>
using ZKPContactDetailList = std::optional<std::vector<std::shared_ptr<T>>>;

// The first detail of the list whose tag equals the text exactly.
template <class T>
std::shared_ptr<T> zkpFirstDetailWithType(const ZKPContactDetailList<T>& list, std::string_view type) {
    if (!list) return nullptr;
    for (const auto& entry : *list)
        if (entry && entry->type() && *entry->type() == type) return entry;
    return nullptr;
}

// The entries, none for an absent list.
template <class T>
std::vector<std::shared_ptr<T>> zkpDetailEntries(const ZKPContactDetailList<T>& list) {
    return list ? *list : std::vector<std::shared_ptr<T>>();
}

// The entries as stored: absent when there are none.
template <class T>
ZKPContactDetailList<T> zkpStoredDetails(std::vector<std::shared_ptr<T>> entries) {
    if (entries.empty()) return std::nullopt;
    return entries;
}

// New copies of the entries of a list that has any; absent otherwise.
template <class T>
ZKPContactDetailList<T> zkpCopiedDetails(const ZKPContactDetailList<T>& list) {
    if (!list || list->empty()) return std::nullopt;
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(list->size());
    for (const auto& entry : *list) copies.push_back(entry ? std::static_pointer_cast<T>(entry->copy()) : nullptr);
    return copies;
}

// The list as a property value (an array of the details, null when absent) and back; an array must hold
// only details of the kind.
template <class T>
base::Value zkpDetailListValue(const ZKPContactDetailList<T>& list) {
    if (!list) return base::Value();
    base::Array array;
    array.reserve(list->size());
    for (const auto& entry : *list) array.emplace_back(entry);
    return base::Value(std::move(array));
}

template <class T>
bool zkpDetailListFromValue(const base::Value& value, ZKPContactDetailList<T>& list) {
    if (value.isNull()) {
        list.reset();
        return true;
    }
    const base::Array* array = value.asArray();
    if (!array) return false;
    std::vector<std::shared_ptr<T>> entries;
    entries.reserve(array->size());
    for (const auto& element : *array) {
        auto entry = element.asObjectOf<T>();
        if (!entry) return false;
        entries.push_back(std::move(entry));
    }
    list = std::move(entries);
    return true;
}
