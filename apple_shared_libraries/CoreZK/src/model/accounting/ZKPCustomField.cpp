/*
 * Keeps a custom field as a single JSON dictionary, with the label, value and slot as views on it.
 * The typed accessors go through text() and setText(), so members they do not know stay in the
 * dictionary and still appear in toJSON(). Archiving writes that dictionary whole under one key.
 */
#include "model/accounting/ZKPCustomField.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "model/accounting/ZKPV3Constants.h"

const base::Class& ZKPCustomField::runtimeClass =
    base::ClassBuilder<ZKPCustomField>::lazy("ZKPCustomField", [](base::ClassBuilder<ZKPCustomField>& c) {
        c.property("customFieldDict", &ZKPCustomField::customFieldDict_).protocol("Coding");
    });

ZKPCustomField::ZKPCustomField() {
    customFieldDict_.set(std::string(ZKP_V3_PREFS_CUSTOM_FIELDS_TYPE),
                         base::Value(ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_TYPE));
}

ZKPCustomField::OptionalString ZKPCustomField::text(std::string_view member) const {
    const base::Value* v = customFieldDict_.find(member);
    // A member holding something other than a string reads as none, though it stays in the
    // dictionary.
    return v && v->isString() ? OptionalString(*v->asString()) : std::nullopt;
}

void ZKPCustomField::setText(std::string_view member, OptionalString value) {
    if (value)
        customFieldDict_.set(std::string(member), base::Value(std::move(*value)));
    else
        customFieldDict_.remove(member);
}

ZKPCustomField::OptionalString ZKPCustomField::labelName() const { return text(ZKP_V3_NAME); }
void ZKPCustomField::setLabelName(OptionalString name) { setText(ZKP_V3_NAME, std::move(name)); }
ZKPCustomField::OptionalString ZKPCustomField::fieldValue() const {
    return text(ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE);
}
void ZKPCustomField::setFieldValue(OptionalString value) {
    setText(ZKP_V3_PREFS_CUSTOM_FIELDS_STRING_VALUE, std::move(value));
}

std::int64_t ZKPCustomField::type() const {
    return stringToCustomFieldType(text(ZKP_V3_PREFS_CUSTOM_FIELDS_DEFINITION_ID));
}

void ZKPCustomField::setType(std::int64_t slot) {
    // A slot out of range reaches setText() as none, so after setType(5) type() reads 0, not 5.
    setText(ZKP_V3_PREFS_CUSTOM_FIELDS_DEFINITION_ID, customFieldTypeToString(slot));
}

ZKPCustomField::OptionalString ZKPCustomField::customFieldTypeToString(std::int64_t slot) {
    if (slot < 0 || slot > 2) return std::nullopt;
    return std::to_string(slot + 1);
}

// A missing identifier gives 0 just as "1" does, so a caller that must tell them apart has to look
// at the dictionary.
std::int64_t ZKPCustomField::stringToCustomFieldType(const OptionalString& text) {
    if (text == "2") return 1;
    if (text == "3") return 2;
    return 0;
}

void ZKPCustomField::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(base::Value(customFieldDict_), "customFieldDict");
}

bool ZKPCustomField::initWithCoder(base::Coder& coder) {
    const base::Value v = coder.decodeObjectOfClass(base::Class::kDictionary, "customFieldDict");
    // Without a stored dictionary the field ends up empty, without even the "Type" member the
    // constructor sets; only a coder error makes decoding fail.
    customFieldDict_ = v.asDictionary() ? *v.asDictionary() : base::Dictionary();
    return !coder.error();
}

std::string ZKPCustomField::description() const {
    return base::format("<#ZKPCustomField labelName=%@, fieldValue=%@, definitionId=%@>", labelName(), fieldValue(),
                        text(ZKP_V3_PREFS_CUSTOM_FIELDS_DEFINITION_ID));
}
