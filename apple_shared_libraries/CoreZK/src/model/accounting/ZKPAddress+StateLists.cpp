/*
 * Supplies the fixed tables of states, provinces and counties for four countries and turns them
 * into grouped, sorted lists of entries. A table is an array of dictionaries with "abbreviation"
 * and "name", in which some rows are section titles rather than places. stateRowsForCountry picks
 * the table by country code; statesForCountry and stateListContainsState both go through it, the
 * first to build entries and the second to look one up. Nothing is cached, so each call builds its
 * rows anew.
 */
#include <string_view>
#include <utility>

#include "base/Ascii.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPStateListEntry.h"
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

namespace {

using Row = std::pair<std::string_view, std::string_view>;

// An abbreviation of this value marks a title row: its name heads the rows after it, up to the
// next title. Code that walks the rows must test for it before treating a row as a place.
constexpr std::string_view kHeader = "-1";

// Keeps the order of the given rows, which matters for tables with title rows, since a title
// applies to what follows it.
base::Array rowsOf(std::initializer_list<Row> rows) {
    base::Array out;
    out.reserve(rows.size());
    for (const auto& [abbreviation, name] : rows)
        out.emplace_back(base::Dictionary{{"abbreviation", abbreviation}, {"name", name}});
    return out;
}

// A missing key or a value that is not text gives an empty string, so callers need no null check
// of their own.
std::string textOf(const base::Dictionary& row, std::string_view key) {
    const std::string* text = row.get(key).asString();
    return text ? *text : std::string();
}

}  // namespace

// Ordered by abbreviation, not by name: AK comes before AL although Alabama sorts before Alaska.
// The order by name is made later, in statesEntryListForCountry. The table also holds DC and the
// territories AS, PR and VI, and has no title rows.
base::Array ZKPAddress::states_US() {
    return rowsOf({{"AK", "Alaska"},         {"AL", "Alabama"},        {"AR", "Arkansas"},
                   {"AS", "American Samoa"}, {"AZ", "Arizona"},        {"CA", "California"},
                   {"CO", "Colorado"},       {"CT", "Connecticut"},    {"DC", "District of Columbia"},
                   {"DE", "Delaware"},       {"FL", "Florida"},        {"GA", "Georgia"},
                   {"HI", "Hawaii"},         {"IA", "Iowa"},           {"ID", "Idaho"},
                   {"IL", "Illinois"},       {"IN", "Indiana"},        {"KS", "Kansas"},
                   {"KY", "Kentucky"},       {"LA", "Louisiana"},      {"MA", "Massachusetts"},
                   {"MD", "Maryland"},       {"ME", "Maine"},          {"MI", "Michigan"},
                   {"MN", "Minnesota"},      {"MO", "Missouri"},       {"MS", "Mississippi"},
                   {"MT", "Montana"},        {"NC", "North Carolina"}, {"ND", "North Dakota"},
                   {"NE", "Nebraska"},       {"NH", "New Hampshire"},  {"NJ", "New Jersey"},
                   {"NM", "New Mexico"},     {"NV", "Nevada"},         {"NY", "New York"},
                   {"OH", "Ohio"},           {"OK", "Oklahoma"},       {"OR", "Oregon"},
                   {"PA", "Pennsylvania"},   {"PR", "Puerto Rico"},    {"RI", "Rhode Island"},
                   {"SC", "South Carolina"}, {"SD", "South Dakota"},   {"TN", "Tennessee"},
                   {"TX", "Texas"},          {"UT", "Utah"},           {"VA", "Virginia"},
                   {"VI", "Virgin Islands"}, {"VT", "Vermont"},        {"WA", "Washington"},
                   {"WI", "Wisconsin"},      {"WV", "West Virginia"},  {"WY", "Wyoming"}});
}

base::Array ZKPAddress::states_CA() {
    // These names are the fallbacks for the localized ones; the abbreviations are used as they
    // stand and also form the end of the lookup key.
    static constexpr Row kProvinces[] = {
        {"AB", "Alberta"},       {"BC", "British Columbia"},     {"MB", "Manitoba"},
        {"NB", "New Brunswick"}, {"NL", "Newfoundland and Labrador"}, {"NT", "Northwest Territory"},
        {"NS", "Nova Scotia"},   {"NU", "Nunavut"},              {"ON", "Ontario"},
        {"PE", "Prince Edward Island"}, {"QC", "Québec"},        {"SK", "Saskatchewan"},
        {"YT", "Yukon Territory"},
    };
    const auto config = ZKPAppConfig::sharedInstance();
    base::Array out;
    for (const auto& [abbreviation, name] : kProvinces) {
        // For Quebec the key is "STATE.NAME.CA.QC". The table's name is handed to the lookup and
        // used again if the lookup returns none, so a row is never left without a name.
        const std::string key = "STATE.NAME.CA." + std::string(abbreviation);
        const std::string shown = config->localizedStringForKey(key, std::string(name), std::nullopt).value_or(std::string(name));
        out.emplace_back(base::Dictionary{{"abbreviation", abbreviation}, {"name", shown}});
    }
    return out;
}

// The one table with title rows, four in all. A county must stay below the title of its own part
// of the country, because its section is decided by position alone. Codes have a meaning only
// together with the country: "CA" is Caithness here and California in the US table.
base::Array ZKPAddress::states_GB() {
    return rowsOf({
        {kHeader, "Counties of England"},
        {"AV", "Avon"}, {"BF", "Bedfordshire"}, {"BS", "Berkshire"}, {"BT", "Bristol"}, {"BK", "Buckinghamshire"},
        {"CB", "Cambridgeshire"}, {"CS", "Cheshire"}, {"CL", "Cleveland"}, {"CW", "Cornwall"}, {"CU", "Cumbria"},
        {"DS", "Derbyshire"}, {"DE", "Devon"}, {"DO", "Dorset"}, {"DU", "Durham"}, {"ER", "East Riding of Yorkshire"},
        {"ES", "East Sussex"}, {"EX", "Essex"}, {"GS", "Gloucestershire"}, {"GM", "Greater Manchester"},
        {"HA", "Hampshire"}, {"HE", "Herefordshire"}, {"HT", "Hertfordshire"}, {"HS", "Humberside"},
        {"IW", "Isle of Wight"}, {"IS", "Isles of Scilly"}, {"KT", "Kent"}, {"LA", "Lancashire"},
        {"LE", "Leicestershire"}, {"LI", "Lincolnshire"}, {"LO", "London"}, {"MS", "Merseyside"},
        {"MX", "Middlesex"}, {"NF", "Norfolk"}, {"NY", "North Yorkshire"}, {"NA", "Northamptonshire"},
        {"NL", "Northumberland"}, {"NT", "Nottinghamshire"}, {"OX", "Oxfordshire"}, {"RL", "Rutland"},
        {"SH", "Shropshire"}, {"SO", "Somerset"}, {"SY", "South Yorkshire"}, {"ST", "Staffordshire"},
        {"SU", "Suffolk"}, {"SR", "Surrey"}, {"TW", "Tyne and Wear"}, {"WW", "Warwickshire"},
        {"WM", "West Midlands"}, {"WS", "West Sussex"}, {"WY", "West Yorkshire"}, {"WT", "Wiltshire"},
        {"WO", "Worcestershire"},
        {kHeader, "Counties of Northern Ireland"},
        {"AN", "Antrim"}, {"AR", "Armagh"}, {"DW", "Down"}, {"FE", "Fermanagh"}, {"LD", "Londonderry"},
        {"TY", "Tyrone"},
        {kHeader, "Counties of Scotland"},
        {"AB", "Aberdeenshire"}, {"AG", "Angus"}, {"AL", "Argyll"}, {"AY", "Ayrshire"}, {"BA", "Banffshire"},
        {"BE", "Berwickshire"}, {"BU", "Bute"}, {"CA", "Caithness"}, {"CM", "Clackmannanshire"},
        {"DF", "Dumfriesshire"}, {"DB", "Dunbartonshire"}, {"CD", "City of Dundee"}, {"EL", "East Lothian"},
        {"CE", "City of Edinburgh"}, {"FF", "Fife"}, {"CG", "City of Glasgow"}, {"IN", "Inverness-shire"},
        {"KC", "Kincardineshire"}, {"KI", "Kinross-shire"}, {"KB", "Kirkcudbrightshire"}, {"LK", "Lanarkshire"},
        {"MD", "Midlothian"}, {"MO", "Moray"}, {"NI", "Nairnshire"}, {"OR", "Orkney"}, {"PB", "Peeblesshire"},
        {"PT", "Perthshire"}, {"RE", "Renfrewshire"}, {"RC", "Ross and Cromarty"}, {"RS", "Ross-shire"},
        {"RX", "Roxburghshire"}, {"SK", "Selkirkshire"}, {"SL", "Shetland"}, {"SI", "Stirlingshire"},
        {"SD", "Sutherland"}, {"WL", "West Lothian"}, {"WI", "Wigtownshire"},
        {kHeader, "Counties of Wales"},
        {"AS", "Anglesey"}, {"CN", "Ceredigion"}, {"CR", "Carmarthenshire"}, {"CY", "Clwyd"}, {"DG", "Denbighshire"},
        {"DY", "Dyfed"}, {"FL", "Flintshire"}, {"GW", "Gwent"}, {"GD", "Gwynedd"}, {"MG", "Mid Glamorgan"},
        {"MM", "Monmouthshire"}, {"MN", "Montgomeryshire"}, {"PM", "Pembrokeshire"}, {"PO", "Powys"},
        {"RA", "Radnorshire"}, {"SG", "South Glamorgan"}, {"WG", "West Glamorgan"},
    });
}

// There are no short codes in this table: the full name serves as the abbreviation too, so an
// entry is found by "Kerala" and not by a two-letter code.
base::Array ZKPAddress::states_IN() {
    static constexpr std::string_view kNames[] = {
        "Andaman and Nicobar Islands", "Andhra Pradesh", "Arunachal Pradesh", "Assam", "Bihar", "Chandigarh",
        "Chhattisgarh", "Dadar and Nagar Haveli", "Daman and Diu", "Delhi", "Goa", "Gujarat", "Haryana",
        "Himachal Pradesh", "Jammu and Kashmir", "Jharkhand", "Karnataka", "Kerala", "Lakshadweep",
        "Madhya Pradesh", "Maharashtra", "Manipur", "Meghalaya", "Mizoram", "Nagaland", "Orissa", "Pondicherry",
        "Punjab", "Rajasthan", "Sikkim", "Tamilnadu", "Tripura", "Uttar Pradesh", "Uttarakhand", "West Bengal",
    };
    base::Array out;
    for (std::string_view name : kNames) out.emplace_back(base::Dictionary{{"abbreviation", name}, {"name", name}});
    return out;
}

// None means that the country is absent or has no table. The code is upper-cased first, so "gb"
// and "GB" give the same rows.
std::optional<base::Array> ZKPAddress::stateRowsForCountry(const OptionalString& country) {
    if (!country) return std::nullopt;
    const std::string code = base::asciiUppercased(*country);
    if (code == "US") return states_US();
    if (code == "CA") return states_CA();
    if (code == "GB") return states_GB();
    if (code == "IN") return states_IN();
    return std::nullopt;
}

// Answers without building any rows. The codes repeat those of stateRowsForCountry, so a country
// added to one must be added to the other, or the two will disagree.
bool ZKPAddress::hasStateListForCountry(const OptionalString& country) {
    if (!country) return false;
    const std::string code = base::asciiUppercased(*country);
    return code == "US" || code == "CA" || code == "GB" || code == "IN";
}

// Null for a country without a table. The rows live in this function for the length of the call
// below, which only reads them through the pointer.
std::shared_ptr<TAVRSortedMutableGroupedArray> ZKPAddress::statesForCountry(const OptionalString& country) {
    const auto rows = stateRowsForCountry(country);
    if (!rows) return nullptr;
    return statesEntryListForCountry(country, &*rows);
}

// Takes the rows from the caller, so they need not come from the tables above; null or empty rows
// give a null list rather than an empty one.
std::shared_ptr<TAVRSortedMutableGroupedArray> ZKPAddress::statesEntryListForCountry(const OptionalString& country,
                                                                                      const base::Array* rows) {
    if (!rows || rows->empty()) return nullptr;
    auto list = TAVRSortedMutableGroupedArray::groupedArray();
    // Entries are compared by name, ignoring case, and not by abbreviation. A value that is not an
    // entry, or an entry without a name, compares as empty text. The comparator is set before the
    // first add, so it is in place when entries go in.
    list->setObjectSortComparator(TAVRComparator([](const base::Value& a, const base::Value& b) {
        const auto first = a.asObjectOf<ZKPStateListEntry>();
        const auto second = b.asObjectOf<ZKPStateListEntry>();
        return base::compareLocalizedCaseInsensitive(first ? first->name().value_or("") : "",
                                                     second ? second->name().value_or("") : "");
    }));
    // Carries the latest title from row to row. Rows before any title, such as all the US ones,
    // share the empty section.
    std::string section;
    for (const base::Value& value : *rows) {
        const base::Dictionary* row = value.asDictionary();
        if (!row) continue;
        std::string abbreviation = textOf(*row, "abbreviation");
        std::string name = textOf(*row, "name");
        // A title only changes the section and never becomes an entry. After "Counties of Northern
        // Ireland", for example, Antrim and the rows behind it are added under that text.
        if (abbreviation == kHeader) {
            section = std::move(name);
            continue;
        }
        // The entry gets the country as the caller wrote it, so "us" stays "us"; later lookups
        // still work because stateRowsForCountry upper-cases it again. The section is not moved
        // from, since the following rows need it too.
        list->addObject(base::Value(std::make_shared<ZKPStateListEntry>(country, std::move(abbreviation), std::move(name))),
                        base::Value(section));
    }
    return list;
}

// Goes by the entry's country and abbreviation; its name plays no part. An entry without an
// abbreviation, or of a country without a table, is not contained.
bool ZKPAddress::stateListContainsState(const ZKPStateListEntry& entry) {
    const auto rows = stateRowsForCountry(entry.country());
    if (!rows || !entry.abbreviation()) return false;
    for (const base::Value& value : *rows) {
        const base::Dictionary* row = value.asDictionary();
        if (!row) continue;
        const std::string abbreviation = textOf(*row, "abbreviation");
        // Without this test an entry with the abbreviation "-1" would match a title row of the GB
        // table.
        if (abbreviation == kHeader) continue;
        if (base::equalsCaseInsensitive(abbreviation, *entry.abbreviation())) return true;
    }
    return false;
}
