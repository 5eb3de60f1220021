/*
 * Compares, hashes and prints an entry of a region list. Identity rests on country and
 * abbreviation alone, so two entries that differ only in name count as one in a hashed collection.
 */
#include "model/accounting/ZKPStateListEntry.h"

#include <functional>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"

const base::Class& ZKPStateListEntry::runtimeClass = base::ClassBuilder<ZKPStateListEntry>::lazy(
    "ZKPStateListEntry", [](base::ClassBuilder<ZKPStateListEntry>& c) {
        c.property("country", &ZKPStateListEntry::country_)
            .property("abbreviation", &ZKPStateListEntry::abbreviation_)
            .property("name", &ZKPStateListEntry::name_);
    });

bool ZKPStateListEntry::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* entry = dynamic_cast<const ZKPStateListEntry*>(&other);
    // The identity test above has to come first: an entry without a country or abbreviation fails
    // here even against itself.
    if (!entry || !country_ || !abbreviation_ || !entry->country_ || !entry->abbreviation_) return false;
    return base::equalsCaseInsensitive(*country_, *entry->country_) &&
           base::equalsCaseInsensitive(*abbreviation_, *entry->abbreviation_);
}

std::size_t ZKPStateListEntry::hash() const {
    const std::hash<std::string> hashText;
    // Folding case keeps the hash in step with isEqual: "ca"/"qc" and "CA"/"QC" must land in the
    // same bucket.
    return hashText(base::foldCase(abbreviation_.value_or(""))) * 31 + hashText(base::foldCase(country_.value_or("")));
}

std::string ZKPStateListEntry::description() const {
    return base::format("%@:[name=%@, abbreviation=%@, country=%@]", base::Object::description(), name_, abbreviation_,
                        country_);
}
