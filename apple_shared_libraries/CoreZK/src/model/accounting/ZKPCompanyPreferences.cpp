/*
 * Keeps a company's preferences as one JSON document and turns typed reads and writes into walks
 * through it. A key-path read follows its steps with valueAtPath, and text and boolean reads then
 * share textForm; key-path writes end in writeKeyPath. Name/value and custom-field settings are
 * found by entry name inside lists, and a write builds missing containers only when no entry of
 * that name exists. These operations share json_, so a pointer or reference into it lasts only
 * until that part is replaced. The default objects live beside the document, and toV3Map brings
 * the ids of two of them into it.
 */
#include "model/accounting/ZKPCompanyPreferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <typeinfo>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/RegularExpression.h"
#include "base/Strings.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCompanyPreferencesValidator.h"
#include "model/accounting/ZKPItem.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPCompanyPreferences::runtimeClass =
    base::ClassBuilder<ZKPCompanyPreferences, ZKPEntityBase>::lazy(
        "ZKPCompanyPreferences", [](base::ClassBuilder<ZKPCompanyPreferences, ZKPEntityBase>& c) {
            // The first four properties bind straight to fields. The later three go through
            // accessors because their values live in the JSON document and have no field of their
            // own.
            c.property("daysBillsAreDue", &ZKPCompanyPreferences::daysBillsAreDue_)
                .property("defaultSalesTax", &ZKPCompanyPreferences::defaultSalesTax_)
                .property("defaultSalesTaxCode", &ZKPCompanyPreferences::defaultSalesTaxCode_)
                .property("defaultSalesTerms", &ZKPCompanyPreferences::defaultSalesTerms_)
                .property("discountEnabled", &ZKPCompanyPreferences::discountEnabled,
                          &ZKPCompanyPreferences::setDiscountEnabled)
                .dynamic()
                .property("estimateEnabled", &ZKPCompanyPreferences::estimateEnabled,
                          &ZKPCompanyPreferences::setEstimateEnabled)
                .dynamic()
                .property("defaultCustomerMessage", &ZKPCompanyPreferences::defaultCustomerMessage,
                          &ZKPCompanyPreferences::setDefaultCustomerMessage)
                .dynamic();
        });

namespace {

// The constant exists for its initializer: the registration call runs during static
// initialization, and the attribute silences the warning about a name nobody reads.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPCompanyPreferences", {.entityType = "companyPreferences", .v3EntityType = "Preferences"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPCompanyPreferences",
    {.getXMLElementName = [](const base::Class&) { return std::string("preferences"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) {
         // These names must match the property names registered on the runtime class above.
         for (const char* name : {"daysBillsAreDue", "discountEnabled", "estimateEnabled", "defaultCustomerMessage"})
             node.addAttribute(name);
         // Here the element name and the property name differ: the element "salesTax" stands for
         // the property "defaultSalesTax".
         node.addChildElement("salesTax", "defaultSalesTax");
     }});

// The keys that follow the object-valued defaults and are never written as text.
constexpr std::array<std::string_view, 7> kReferenceKeys = {
    ZKP_V3_PREFS_DEFAULT_SALES_TERMS,           ZKP_V3_PREFS_DEFAULT_ITEM,
    ZKP_V3_PREFS_OTHER_DEFAULT_ITEM,            ZKP_V3_PREFS_SALES_TAX_TAX_GROUP_CODE_REF,
    ZKP_V3_PREFS_UNCATEGORIZED_INCOME_ACCOUNT_ID, ZKP_V3_PREFS_UNCATEGORIZED_EXPENSE_ACCOUNT_ID,
    ZKP_V3_PREFS_UNCATEGORIZED_ASSET_ACCOUNT_ID,
};

// Name/value entries and custom fields store these words, while key-path booleans store "true" and
// "false". Both spellings read back alike, since the boolean reading looks at the first
// significant character.
constexpr std::string_view kYes = "YES";
constexpr std::string_view kNo = "NO";

// A built-in expression; one that does not compile is a programming error.
base::RegularExpression compiled(std::string_view text) {
    // Ignoring case lets a lower-case "t" or "z" in a date-time match as well.
    auto made = base::RegularExpression::make(text, {.caseInsensitive = true});
    if (!made) throw base::InternalInconsistency("Invalid built-in pattern");
    return std::move(*made);
}

const base::RegularExpression& dateTimeWithColonPattern() {
    // A function-local static is compiled once, on the first call, and C++ makes that
    // initialization thread-safe. The alternation splits the whole expression, so
    // "2024-03-05T10:00:00+01:00" is recognized by its offset "+01:00" alone, not by the date
    // part.
    static const base::RegularExpression re =
        compiled(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z|([+-])(\d{2}):(\d{2}))");
    return re;
}
const base::RegularExpression& dateTimeWithoutColonPattern() {
    // Differs from the expression above only in the offset, which here is four digits in a row, as
    // in the "+0100" that setDateValue writes.
    static const base::RegularExpression re =
        compiled(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z|([+-])(\d{4}))");
    return re;
}
const base::RegularExpression& datePattern() {
    static const base::RegularExpression re = compiled(R"((\d{4})-(\d{2})-(\d{2}))");
    return re;
}
const base::RegularExpression& numberPattern() {
    // The anchors make the whole text count, unlike the date expressions. "12", "-2.9" and "5,"
    // match; ".5" fails for want of a leading digit, and "1,234.5" fails because it has two
    // separators.
    static const base::RegularExpression re = compiled(R"(\A[-+]?(\d+)[.,]?(\d*)\z)");
    return re;
}

// The member at a dotted path; null when a step is missing or a value before the last step is no object.
const base::Value* valueAtPath(const base::Dictionary& document, std::string_view path) {
    const base::Dictionary* current = &document;
    const auto steps = base::split(path, '.');
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const base::Value* value = current->find(steps[i]);
        // One test ends the walk in both cases: a missing step gives null, and the last step gives
        // its value whatever its kind.
        if (!value || i + 1 == steps.size()) return value;
        // Only a value that still has steps after it must be an object. For
        // "CurrencyPrefs.HomeCurrency.value" that means the first two members, while "value" may
        // be anything.
        current = value->asDictionary();
        if (!current) return nullptr;
    }
    return nullptr;
}

base::Value* valueAtPath(base::Dictionary& document, std::string_view path) {
    // Casting const away is allowed because the caller passed a document it may change; both
    // overloads thus share one walk.
    return const_cast<base::Value*>(valueAtPath(std::as_const(document), path));
}

// A text as is, a number as its decimal text; nothing for anything else.
std::optional<std::string> textForm(const base::Value* value) {
    if (!value) return std::nullopt;
    if (const auto* text = value->asString()) return *text;
    // JSON booleans count as numbers here, so true becomes "1" and false becomes "0".
    if (value->isNumber()) return value->stringValue();
    return std::nullopt;
}

// The boolean reading of a value's text form.
bool readsTrue(const base::Value* value) {
    const auto text = textForm(value);
    // Going through text gives one rule for every spelling: JSON true becomes "1" and reads true,
    // as do "true" and "YES", while "false" and "NO" read false.
    return text && base::Value(*text).boolValue();
}

std::int32_t clampedOrder(std::int64_t value) {
    // Clamping comes before the narrowing cast, so 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// The whole-number part of a numeric text ("-2.9" gives -2); the sign is kept, the fraction dropped.
std::int32_t wholeNumberPart(std::string_view text) {
    // The sign has to be noted before the next line strips it from the text.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    std::uint64_t magnitude = 0;
    for (char c : text) {
        // The first character that is no digit ends the number, so "12,5" gives 12 and a text
        // without leading digits gives 0.
        if (c < '0' || c > '9') break;
        // The cap at 2^40 is applied after each digit, so the product by ten cannot overflow
        // however long the text is. It still lies far outside the 32-bit range, so a capped value
        // ends at the limit: twenty nines give 2147483647, or -2147483648 with a minus sign.
        magnitude = std::min<std::uint64_t>(magnitude * 10 + static_cast<std::uint64_t>(c - '0'), 1ULL << 40);
    }
    const auto signedValue = static_cast<std::int64_t>(magnitude);
    return clampedOrder(negative ? -signedValue : signedValue);
}

bool hasName(const base::Value& entry, std::string_view name) {
    // The comparison is exact, case included, and an entry whose name is not a text matches
    // nothing.
    const auto* text = entry[ZKP_V3_NAME].asString();
    return text && *text == name;
}

// The first entry of the group's "CustomField" list with that name.
const base::Dictionary* customFieldEntry(const base::Value& group, std::string_view name) {
    const auto* entries = group[ZKP_V3_PREFS_CUSTOM_FIELD].asArray();
    if (!entries) return nullptr;
    for (const auto& entry : *entries)
        if (entry.isDictionary() && hasName(entry, name)) return entry.asDictionary();
    return nullptr;
}

// Each group's first entry of that name, in group order.
template <class Visit>
void forEachGroupMatch(const base::Dictionary& document, std::string_view section, std::string_view name, Visit visit) {
    // A section that is missing or is no list gives no visits, so the callers keep their starting
    // value. A visitor that overwrites its result lets the last matching group decide: labels "A"
    // in group 0 and "B" in group 1 read as "B".
    const base::Value* groups = valueAtPath(document, section);
    if (!groups || !groups->isArray()) return;
    for (const auto& group : *groups->asArray())
        if (const auto* entry = customFieldEntry(group, name)) visit(*entry);
}

base::Value emptyGroup() { return base::Dictionary{{std::string(ZKP_V3_PREFS_CUSTOM_FIELD), base::Array{}}}; }

bool isKindOf(const base::Object& object, std::string_view className) {
    // Applied to a reference to a polymorphic object, typeid yields the dynamic type, so a
    // subclass is recognized through a base reference. A type without a registered class counts as
    // no match.
    const base::Class* cls = base::Class::forType(typeid(object));
    return cls && cls->isKindOf(className);
}

template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& object) {
    // The virtual copy comes back as a base object and is cast to the field's type again; a null
    // default stays null.
    return object ? std::dynamic_pointer_cast<T>(object->copy()) : nullptr;
}

}  // namespace

// ---- The document

void ZKPCompanyPreferences::setJsonData(const OptionalString& text) {
    // Clearing first means that every early exit and every failed parse leaves an empty document,
    // never the previous one.
    json_.clear();
    if (!text) return;
    auto parsed = base::JSON::read(*text);
    if (parsed && parsed->isDictionary()) json_ = std::move(*parsed->asDictionary());
}

ZKPCompanyPreferences::OptionalString ZKPCompanyPreferences::stringValue(std::string_view key) const {
    return textForm(valueAtPath(json_, key));
}

bool ZKPCompanyPreferences::boolValue(std::string_view key) const { return readsTrue(valueAtPath(json_, key)); }

std::optional<base::Date> ZKPCompanyPreferences::dateValue(std::string_view key) const {
    const auto text = stringValue(key);
    if (!text) return std::nullopt;
    // The date-time test must come first. The date expression searches anywhere in the text, so
    // "2024-03-05T10:00:00Z" would also pass as a plain day and lose its time.
    if (isStringADateTimeValue(*text)) return parseRFC3339DateTime(*text, key);
    if (isStringADateValue(*text)) return parseV3DataServicesTxnDate(*text, key);
    return std::nullopt;
}

std::optional<base::Value> ZKPCompanyPreferences::numberValue(std::string_view key) const {
    const base::Value* value = valueAtPath(json_, key);
    return value && value->isNumber() ? std::optional<base::Value>(*value) : std::nullopt;
}

void ZKPCompanyPreferences::writeKeyPath(std::string_view key, std::optional<base::Value> value) {
    setJSONValue(json_, std::move(value), key);
}

void ZKPCompanyPreferences::setStringValue(const OptionalString& value, std::string_view key) {
    // A write to a reference key is dropped without a signal. setBoolValue and setDateValue pass
    // through here, so they follow the same rule.
    if (std::ranges::find(kReferenceKeys, key) != kReferenceKeys.end()) return;
    writeKeyPath(key, value ? std::optional<base::Value>(*value) : std::nullopt);
}

void ZKPCompanyPreferences::setBoolValue(bool value, std::string_view key) {
    // Stores a text rather than a JSON boolean; boolValue accepts either form.
    setStringValue(std::string(value ? ZKP_V3_TRUE : ZKP_V3_FALSE), key);
}

void ZKPCompanyPreferences::setDateValue(const std::optional<base::Date>& value, std::string_view key) {
    setStringValue(value ? OptionalString(ZKPUtilities::rfc3339DateTimeFormatter()->stringFromDate(*value)) : std::nullopt,
                   key);
}

void ZKPCompanyPreferences::setNumberValue(const std::optional<base::Value>& value, std::string_view key) {
    // A missing value leaves the present member alone, whereas setStringValue removes it when
    // given no text.
    if (value && value->isNumber()) writeKeyPath(key, *value);
}

bool ZKPCompanyPreferences::isStringADateTimeValue(std::string_view text) {
    return dateTimeWithColonPattern().matches(text) || dateTimeWithoutColonPattern().matches(text);
}

bool ZKPCompanyPreferences::isStringADateValue(std::string_view text) { return datePattern().matches(text); }

bool ZKPCompanyPreferences::isStringANumberValue(std::string_view text) { return numberPattern().matches(text); }

// ---- Name/value entries

base::Array& ZKPCompanyPreferences::createOtherPrefs() {
    // The path has exactly two steps, "OtherPrefs" and "NameValue", so front and back cover all of
    // it.
    const auto steps = base::split(PREFS_OTHER_PREFS, '.');
    const std::string section(steps.front()), list(steps.back());
    base::Value* other = json_.find(section);
    // A section that is no object is replaced, since a list cannot be stored inside it. The second
    // lookup fetches the stored object, because the earlier pointer is null or refers to the
    // replaced value.
    if (!other || !other->isDictionary()) {
        json_.set(section, base::Dictionary{});
        other = json_.find(section);
    }
    base::Dictionary& members = *other->asDictionary();
    base::Value* entries = members.find(list);
    if (!entries || !entries->isArray()) {
        members.set(list, base::Array{});
        entries = members.find(list);
    }
    // The caller gets the list inside json_ itself, so appending to it changes the document
    // directly.
    return *entries->asArray();
}

const base::Value* ZKPCompanyPreferences::otherPrefsValue(std::string_view name) const {
    const base::Value* entries = valueAtPath(json_, PREFS_OTHER_PREFS);
    if (!entries || !entries->isArray()) return nullptr;
    // The first entry of that name settles the result: if it has no value member the answer is
    // null, and later entries of the same name are not tried.
    for (const auto& entry : *entries->asArray())
        if (entry.isDictionary() && hasName(entry, name)) return entry.asDictionary()->find(PREFS_OTHER_PREFS_VALUE);
    return nullptr;
}

void ZKPCompanyPreferences::setOtherPrefsValue(std::string_view name, base::Value value) {
    base::Value* entries = valueAtPath(json_, PREFS_OTHER_PREFS);
    if (entries && entries->isArray()) {
        for (auto& entry : *entries->asArray()) {
            if (entry.isDictionary() && hasName(entry, name)) {
                entry.asDictionary()->set(std::string(PREFS_OTHER_PREFS_VALUE), std::move(value));
                // Returning right after the move matters: the append below moves from the same
                // parameter, so it may run only when no entry took the value.
                return;
            }
        }
    }
    // An existing list is extended as it is; otherwise createOtherPrefs builds whatever is missing
    // on the way.
    base::Array& list = entries && entries->isArray() ? *entries->asArray() : createOtherPrefs();
    list.push_back(base::Dictionary{{std::string(ZKP_V3_NAME), base::Value(name)},
                                    {std::string(PREFS_OTHER_PREFS_VALUE), std::move(value)}});
}

bool ZKPCompanyPreferences::otherPrefsBool(std::string_view name) const { return readsTrue(otherPrefsValue(name)); }

void ZKPCompanyPreferences::setOtherPrefsBool(std::string_view name, bool value) {
    setOtherPrefsValue(name, base::Value(value ? kYes : kNo));
}

ZKPCompanyPreferences::OptionalString ZKPCompanyPreferences::otherPrefsText(std::string_view name) const {
    return textForm(otherPrefsValue(name));
}

void ZKPCompanyPreferences::setOtherPrefsText(std::string_view name, const OptionalString& value) {
    // Without a text the entry stays in the list and holds a null value, which otherPrefsText
    // reads as nothing.
    setOtherPrefsValue(name, value ? base::Value(*value) : base::Value());
}

bool ZKPCompanyPreferences::isSFCEnabled() const {
    // The demo check comes first, so a stored "NO" has no effect while the demo runs.
    return ZKPAppContext::sharedInstance()->isRunningDemo() || otherPrefsBool(PREFS_SFC_ENABLED);
}

// ---- Custom fields

base::Array* ZKPCompanyPreferences::createCustomField(std::string_view section) {
    const auto steps = base::split(section, '.');
    base::Dictionary* current = &json_;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        base::Value* next = current->find(steps[i]);
        // Only a missing step is filled in. For "SalesFormsPrefs.CustomField" this may create
        // "SalesFormsPrefs"; the last step is handled after the loop.
        if (!next) {
            current->set(std::string(steps[i]), base::Dictionary{});
            next = current->find(steps[i]);
        }
        current = next->asDictionary();
        // An existing member of another kind is left as it is, and the null result tells
        // writeCustomField to give up.
        if (!current) return nullptr;
    }
    const std::string last(steps.back());
    base::Value* groups = current->find(last);
    if (!groups || !groups->isArray()) {
        // Two groups are made because writeCustomField puts enabled flags in group 0 and labels
        // and orders in group 1. An existing list is returned with whatever number of groups it
        // has.
        current->set(last, base::Array{emptyGroup(), emptyGroup()});
        groups = current->find(last);
    }
    return groups->asArray();
}

bool ZKPCompanyPreferences::customFieldEnabled(std::string_view name, std::string_view section) const {
    bool result = false;
    forEachGroupMatch(json_, section, name, [&](const base::Dictionary& entry) {
        // Each matching group overwrites the result, so a later entry without a boolean value
        // turns an earlier true back to false.
        result = readsTrue(entry.find(ZKP_V3_PREFS_CUSTOM_FIELDS_BOOLEAN_VALUE));
    });
    return result;
}

ZKPCompanyPreferences::OptionalString ZKPCompanyPreferences::customFieldLabel(std::string_view name,
                                                                              std::string_view section) const {
    OptionalString result;
    forEachGroupMatch(json_, section, name, [&](const base::Dictionary& entry) {
        result = textForm(entry.find(ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE));
    });
    return result;
}

std::int32_t ZKPCompanyPreferences::customFieldOrder(std::string_view name, std::string_view section) const {
    std::int32_t result = 0;
    forEachGroupMatch(json_, section, name, [&](const base::Dictionary& entry) {
        const base::Value& value = entry.get(ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE);
        if (const auto* text = value.asString()) {
            // A text that is no number leaves the result as it was, 0 or the order from an earlier
            // group. "2.9" gives 2.
            if (isStringANumberValue(*text)) result = wholeNumberPart(*text);
        } else {
            result = clampedOrder(value.integerValue());
        }
    });
    return result;
}

namespace {

// Selects the value member, the type text and the group for a new entry. Label and Order are
// treated alike in all three.
enum class CustomFieldKind { Enabled, Label, Order };

// Sets the value member of the first entry of that name; else appends a new entry to group 0 (enabled)
// or group 1, adding empty groups to a list that lacks them.
void writeCustomField(ZKPCompanyPreferences& preferences, std::string_view name, std::string_view section,
                      CustomFieldKind kind, std::optional<base::Value> value) {
    const std::string member(kind == CustomFieldKind::Enabled ? ZKP_V3_PREFS_CUSTOM_FIELDS_BOOLEAN_VALUE
                                                              : ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE);
    // Moves the value out, so it may run only once per call: either for the entry found, followed
    // by a return, or for the new entry at the end. With no value the member goes but the entry
    // stays.
    auto setMember = [&](base::Dictionary& entry) {
        if (value) entry.set(member, std::move(*value));
        else entry.remove(member);
    };
    base::Value* existing = valueAtPath(preferences.json(), section);
    if (existing && existing->isArray()) {
        for (auto& group : *existing->asArray()) {
            auto* entries = group.isDictionary() ? group.asDictionary()->find(ZKP_V3_PREFS_CUSTOM_FIELD) : nullptr;
            // Groups without a usable list are passed over, so one odd group does not stop the
            // search.
            if (!entries || !entries->isArray()) continue;
            for (auto& entry : *entries->asArray()) {
                if (entry.isDictionary() && hasName(entry, name)) {
                    // Only the value member changes; the entry keeps its type and its place, even
                    // if it sits in a different group than a new entry would.
                    setMember(*entry.asDictionary());
                    return;
                }
            }
        }
    }
    // Containers are created only after the search has failed, so updating an existing entry never
    // adds groups.
    base::Array* groups = preferences.createCustomField(section);
    if (!groups) return;
    // An existing list may be shorter than needed: for a label and a list with one group, the loop
    // below adds one empty group to reach index 1.
    const std::size_t index = kind == CustomFieldKind::Enabled ? 0 : 1;
    while (groups->size() <= index) groups->push_back(emptyGroup());
    base::Dictionary* group = (*groups)[index].asDictionary();
    if (!group) return;
    base::Value* entries = group->find(ZKP_V3_PREFS_CUSTOM_FIELD);
    if (!entries) {
        group->set(std::string(ZKP_V3_PREFS_CUSTOM_FIELD), base::Array{});
        entries = group->find(ZKP_V3_PREFS_CUSTOM_FIELD);
    }
    // A member of another kind under this name is kept, and the write is dropped rather than
    // replacing it.
    if (!entries->isArray()) return;
    base::Dictionary entry{{std::string(ZKP_V3_NAME), base::Value(name)},
                           {std::string(ZKP_V3_PREFS_CUSTOM_FIELDS_TYPE),
                            base::Value(kind == CustomFieldKind::Enabled ? ZKP_V3_PREFS_CUSTOM_FIELDS_BOOLEAN_TYPE
                                                                         : ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_TYPE)}};
    // For a label without text this leaves an entry with only its name and type, which reads back
    // as no label.
    setMember(entry);
    entries->asArray()->push_back(std::move(entry));
}

}  // namespace

void ZKPCompanyPreferences::setCustomFieldEnabled(std::string_view name, std::string_view section, bool value) {
    writeCustomField(*this, name, section, CustomFieldKind::Enabled, base::Value(value ? kYes : kNo));
}

void ZKPCompanyPreferences::setCustomFieldLabel(std::string_view name, std::string_view section,
                                                const OptionalString& value) {
    writeCustomField(*this, name, section, CustomFieldKind::Label,
                     value ? std::optional<base::Value>(*value) : std::nullopt);
}

void ZKPCompanyPreferences::setCustomFieldOrder(std::string_view name, std::string_view section, std::int32_t value) {
    // The order is stored as a number under the string value member; customFieldOrder reads both
    // numbers and numeric texts from there.
    writeCustomField(*this, name, section, CustomFieldKind::Order, base::Value(value));
}

// ---- Derived operations

bool ZKPCompanyPreferences::eTransactionEnabled() const {
    const auto status = eTransactionEnabledStatus();
    return status && base::asciiEqualsIgnoringCase(*status, "Enabled");
}

ZKPCompanyPreferences::OptionalString ZKPCompanyPreferences::defaultEmailSubjectForTransaction(
    const base::Object& transaction) const {
    if (isKindOf(transaction, "ZKPInvoice")) return emailInvoiceMessageSubject();
    if (isKindOf(transaction, "ZKPEstimate")) return emailEstimateMessageSubject();
    if (isKindOf(transaction, "ZKPSalesReceipt")) return emailSalesReceiptMessageSubject();
    return std::nullopt;
}

ZKPCompanyPreferences::OptionalString ZKPCompanyPreferences::defaultEmailMessageForTransaction(
    const base::Object& transaction) const {
    if (isKindOf(transaction, "ZKPInvoice")) return emailInvoiceMessageMessage();
    if (isKindOf(transaction, "ZKPEstimate")) return emailEstimateMessageMessage();
    if (isKindOf(transaction, "ZKPSalesReceipt")) return emailSalesReceiptMessageMessage();
    return std::nullopt;
}

ZKPValidationResult ZKPCompanyPreferences::validateCompanyPreferences() const {
    const auto limits = zkpConfiguredInstance<ZKPCompanyPreferencesValidator>("companyPreferencesValidator");
    auto length = [](const OptionalString& text) {
        // Lengths count UTF-16 units, so a character outside the Basic Multilingual Plane, such as
        // most emoji, counts as two. A missing text counts as 0.
        return text ? static_cast<std::int64_t>(base::utf16Length(*text)) : std::int64_t{0};
    };
    // All subjects are checked before any message, so 310 wins when both kinds are too long. A
    // length equal to the limit passes.
    for (const auto& subject : {emailInvoiceMessageSubject(), emailEstimateMessageSubject(), emailSalesReceiptMessageSubject()})
        if (length(subject) > limits->maxEmailMessageSubjectLength()) return zkpValidationFailure(310);
    for (const auto& message : {emailInvoiceMessageMessage(), emailEstimateMessageMessage(), emailSalesReceiptMessageMessage()})
        if (length(message) > limits->maxEmailMessageMessageLength()) return zkpValidationFailure(311);
    return {};
}

void ZKPCompanyPreferences::toV3Map(base::Dictionary& body) const {
    // The copying loop finishes before idAt runs, which matters because idAt may change the very
    // document being iterated.
    for (const auto& [key, value] : json_) body.set(key, value);
    auto idAt = [&](const std::shared_ptr<ZKPEntityBase>& entity, std::string_view path) {
        // A default that is unset or has no id writes nothing, so a reference already copied from
        // the document stays in the body.
        if (!entity || !entity->internalId()) return;
        const base::Value id(*entity->internalId());
        setJSONValue(body, id, path);
        // The document's own section object is the body's in the service's model: it holds the id too.
        const auto top = base::split(path, '.').front();
        // The body receives the id in any case, the document only if it already has the section.
        // With id "5" and no "TaxPrefs" in the document, the body gains
        // "TaxPrefs.TaxGroupCodeRef.value" and the document stays unchanged.
        if (const auto* section = json_.find(top); section && section->isDictionary()) setJSONValue(json_, id, path);
    };
    idAt(defaultSalesTaxCode_, ZKP_V3_PREFS_SALES_TAX_TAX_GROUP_CODE_REF);
    idAt(defaultSalesTerms_, ZKP_V3_PREFS_DEFAULT_SALES_TERMS);
}

std::shared_ptr<base::Object> ZKPCompanyPreferences::copy() const {
    // The unchecked cast relies on the base copy creating an object of this class; any other type
    // here would be undefined behaviour.
    auto made = std::static_pointer_cast<ZKPCompanyPreferences>(ZKPEntityBase::copy());
    made->daysBillsAreDue_ = daysBillsAreDue_;
    // The defaults are copied as objects, not shared pointers handed over, so editing the copy's
    // terms or accounts leaves the source's alone.
    made->defaultSalesTaxCode_ = copyOf(defaultSalesTaxCode_);
    made->defaultItem_ = copyOf(defaultItem_);
    made->defaultSalesTerms_ = copyOf(defaultSalesTerms_);
    made->uncategorizedAssetAccount_ = copyOf(uncategorizedAssetAccount_);
    made->uncategorizedIncomeAccount_ = copyOf(uncategorizedIncomeAccount_);
    made->uncategorizedExpenseAccount_ = copyOf(uncategorizedExpenseAccount_);
    const auto text = base::JSON::write(base::Value(json_));
    made->setJsonData(text ? *text : std::string());
    return made;
}

std::string ZKPCompanyPreferences::description() const {
    // Arguments fill the placeholders by position, so the two lists must be changed together; note
    // that the expense account comes before the income account.
    return base::format("<#ZKPCompanyPreferences defaultSalesTaxCode=%@, defaultItem=%@, defaultSalesTerms=%@, "
                        "uncategorizedAssetAccount=%@, uncategorizedExpenseAccount=%@, "
                        "uncategorizedIncomeAccount=%@, json=%@, %@>",
                        defaultSalesTaxCode_, defaultItem_, defaultSalesTerms_, uncategorizedAssetAccount_,
                        uncategorizedExpenseAccount_, uncategorizedIncomeAccount_, base::Value(json_).description(),
                        ZKPEntityBase::description());
}
