/*
 * Finds the company's word for departments in a fixed table and builds localised texts from it.
 * Each text method takes the table row through departmentTerminologyType(), puts the row's
 * upper-case word into a localisation key and passes an English text as the fallback. An absent or
 * unknown word is treated as "Location".
 */
#include <array>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPCompanyPreferences.h"

namespace {

// One word for departments, in the forms its keys and texts use.
struct Terminology {
    std::string_view word;      // as stored in the preferences
    std::string_view keyWord;   // upper case, in keys
    std::string_view plural;    // capitalised
    std::string_view lowerWord;
};

// Indexed by departmentTerminologyType().
constexpr std::array<Terminology, 7> kTerminologies = {{
    {"Business", "BUSINESS", "Businesses", "business"},
    {"Department", "DEPARTMENT", "Departments", "department"},
    {"Division", "DIVISION", "Divisions", "division"},
    {"Location", "LOCATION", "Locations", "location"},
    {"Property", "PROPERTY", "Properties", "property"},
    {"Store", "STORE", "Stores", "store"},
    {"Territory", "TERRITORY", "Territories", "territory"},
}};

// Must stay the index of the "Location" row; reordering the table means changing this too.
constexpr std::int64_t kLocationType = 3;

// The English text is handed to the lookup and also used if the lookup returns nothing, so callers
// always get a string.
std::string localized(const std::string& key, const std::string& value) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(key, value, std::nullopt).value_or(value);
}

}  // namespace

// The match is exact, including case: "Store" gives 5, while "store" falls back to 3.
std::int64_t ZKPCompanyPreferences::departmentTerminologyType() const {
    const auto word = departmentTerminology();
    if (!word) return kLocationType;
    for (std::size_t i = 0; i < kTerminologies.size(); ++i)
        if (kTerminologies[i].word == *word) return static_cast<std::int64_t>(i);
    return kLocationType;
}

namespace {
// Needs no range check, since departmentTerminologyType() returns either a row's index or 3.
const Terminology& terminologyOf(const ZKPCompanyPreferences& preferences) {
    return kTerminologies[static_cast<std::size_t>(preferences.departmentTerminologyType())];
}
}  // namespace

// For "Property" the plural key is LOCATION.TERMINOLOGY.PROPERTY.PLURAL with fallback
// "Properties"; the plural is stored because adding an "s" would be wrong here.
std::string ZKPCompanyPreferences::localizedDepartmentTerminology(bool plural) const {
    const auto& t = terminologyOf(*this);
    if (plural)
        return localized(base::format("LOCATION.TERMINOLOGY.%@.PLURAL", t.keyWord), std::string(t.plural));
    return localized(base::format("LOCATION.TERMINOLOGY.%@", t.keyWord), std::string(t.word));
}

// "Store" gives the key LOCATION.SUB.STORE.LABEL and the fallback "sub-store".
std::string ZKPCompanyPreferences::localizedSubDepartmentTerminology() const {
    const auto& t = terminologyOf(*this);
    return localized(base::format("LOCATION.SUB.%@.LABEL", t.keyWord), base::format("sub-%@", t.lowerWord));
}

std::string ZKPCompanyPreferences::localizedDepartmentNameTerminology() const {
    const auto& t = terminologyOf(*this);
    return localized(base::format("LOCATION.%@.NAME.LABEL", t.keyWord), base::format("%@ Name", t.word));
}

std::string ZKPCompanyPreferences::localizedDepartmentEmptyStateTerminology() const {
    const auto& t = terminologyOf(*this);
    return localized(base::format("LIST.ITEMS.NOLOCACTIONS.%@", t.keyWord),
                     base::format("Want to track transactions by %@?", t.lowerWord));
}

std::string ZKPCompanyPreferences::localizedDepartmentCreateTerminology() const {
    const auto& t = terminologyOf(*this);
    return localized(base::format("LIST.ITEMS.NOLOCACTIONS.INFO.%@", t.keyWord),
                     base::format("Tap + and add a %@.", t.lowerWord));
}
