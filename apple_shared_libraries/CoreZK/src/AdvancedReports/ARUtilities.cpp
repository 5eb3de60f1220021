/*
 * Supports report queries in three ways: it turns typed text into a prefix search, runs SQL that
 * stores or collects ids, and widens a set of ids by descendants. Both public conversions end in
 * the same function and differ in where the locale's symbols come from: a process-wide copy or a
 * fresh one for the given locale. The SQL helpers work through the manager passed in and keep no
 * state of their own.
 */
#include "AdvancedReports/ARUtilities.h"

#include "base/CharacterSet.h"
#include "base/Locale.h"
#include "base/NumberFormatter.h"
#include "base/Operation.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPCustomSQLiteFunctions.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::size_t kCancellationCheckInterval = 50;

// What the full-text query syntax reads in a term besides its words: phrase quotes, brackets, the prefix
// star, the column's colon and the minus of an excluded term. The words OR, AND, NOT and NEAR are
// operators only when a blank, a quote, a bracket or the end follows them, which the star after every
// piece rules out.
constexpr std::string_view kQuerySyntax = "\"()*:-";

// What the conversion takes once per process.
struct SearchTermSymbols {
    std::string decimalSeparator;
    std::string groupingSeparator;
    std::string posixDecimalSeparator;
    // Decimal digits plus the user's two separators; a piece made up entirely of these is treated
    // as a number.
    base::CharacterSet numberCharacters;
    base::CharacterSet whitespaceAndNewlines;
    base::CharacterSet symbols;
    base::CharacterSet querySyntax;
    std::string localeIdentifier;
};

SearchTermSymbols makeSearchTermSymbols(const base::Locale& locale) {
    base::NumberFormatter user(base::NumberFormatter::Style::Decimal, locale);
    base::NumberFormatter posix(base::NumberFormatter::Style::Decimal, ZKPUtilities::getPOSIXLocale());
    SearchTermSymbols made{user.decimalSeparator(),
                           user.groupingSeparator(),
                           posix.decimalSeparator(),
                           {},
                           base::CharacterSet::whitespaceAndNewlineCharacterSet(),
                           base::CharacterSet::symbolCharacterSet(),
                           base::CharacterSet::characterSetWithCharactersInString(kQuerySyntax),
                           locale.identifier()};
    // Filled after the aggregate is built because it needs the separators already stored there.
    made.numberCharacters = base::CharacterSet::decimalDigitCharacterSet().unionWithSet(
        base::CharacterSet::characterSetWithCharactersInString(made.decimalSeparator + made.groupingSeparator));
    return made;
}

// Made from the user's locale at the first use; fixed for the process.
const SearchTermSymbols& processSearchTermSymbols() {
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit. The initialisation is thread-safe.
    static const SearchTermSymbols* const symbols =
        new SearchTermSymbols(makeSearchTermSymbols(base::Locale::currentLocale()));
    return *symbols;
}

// The text without the members of the set.
std::string removingMembers(std::string_view text, const base::CharacterSet& set) {
    std::string out;
    std::size_t from = 0;
    // Location and length serve as byte offsets into the text, so a member of several bytes is cut
    // out whole.
    while (auto found = set.rangeOfCharacterFromSet(text, from)) {
        out.append(text.substr(from, found->location - from));
        from = found->location + found->length;
    }
    out.append(text.substr(from));
    return out;
}

// The pieces between runs of members of the set; empty pieces left out.
std::vector<std::string> splittingAtMembers(std::string_view text, const base::CharacterSet& set) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // The bound includes the size so that text ending in a member takes one last pass, which finds
    // nothing and leaves. In "a  b" the second blank is found right at from, so no empty piece is
    // added.
    while (from <= text.size()) {
        auto found = set.rangeOfCharacterFromSet(text, from);
        const std::size_t end = found ? found->location : text.size();
        if (end > from) pieces.emplace_back(text.substr(from, end - from));
        if (!found) break;
        from = found->location + found->length;
    }
    return pieces;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    // An empty search string matches at every position and the loop would not end when the
    // replacement is empty too; a locale without a grouping separator can lead here.
    if (what.empty()) return;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Declared ahead because the public functions stand between the two unnamed namespace blocks,
// which are one and the same namespace.
std::string convert(std::string_view text, const SearchTermSymbols& symbols);

}  // namespace

std::string convertToFTSSearchTerm(std::string_view text) { return convert(text, processSearchTermSymbols()); }

std::string convertToFTSSearchTerm(std::string_view text, const base::Locale& userLocale) {
    return convert(text, makeSearchTermSymbols(userLocale));
}

namespace {
// Symbols and query syntax go before the split, so "ab-cd" becomes the single term "abcd*" and a
// piece of pure punctuation disappears. With "." for grouping and "," for decimals, "1.234,5 abc"
// becomes "1234.5* abc*". The blank between terms means that all of them have to match.
std::string convert(std::string_view text, const SearchTermSymbols& symbols) {
    const std::string trimmed(base::trimWhiteSpaceAndNewlines(text));
    const std::string withoutSymbols =
        removingMembers(removingMembers(trimmed, symbols.symbols), symbols.querySyntax);
    const std::string folded =
        base::removingDiacritics(withoutSymbols, symbols.localeIdentifier);
    std::string result;
    for (auto piece : splittingAtMembers(folded, symbols.whitespaceAndNewlines)) {
        if (!symbols.numberCharacters.rangeOfCharacterNotInSet(piece)) {
            // Grouping has to go first. If "," became "." before that, removing the grouping "."
            // would also take the decimal point and turn "1.234,5" into "12345".
            replaceAll(piece, symbols.groupingSeparator, "");
            replaceAll(piece, symbols.decimalSeparator, symbols.posixDecimalSeparator);
        }
        // A piece of nothing but grouping separators is empty by now and would otherwise leave a
        // bare star in the query.
        if (piece.empty()) continue;
        if (!result.empty()) result += ' ';
        result += piece;
        result += '*';
    }
    return result;
}
}  // namespace

bool ARUtilities_createIdsTable(ZKPDBManager& manager, std::string_view tableName, std::string_view columnName,
                                const std::vector<std::string>& ids, const base::Operation& operation) {
    if (operation.isCancelled()) return false;
    const std::string table(tableName);
    // SQL cannot bind table and column names, so they are joined into the text; the ids are bound
    // as parameters, and a quote inside one is plain data.
    const std::string create = "CREATE TABLE " + table + " (" + std::string(columnName) + " VARCHAR)";
    const std::string insert = "INSERT INTO " + table + " (" + std::string(columnName) + ") VALUES (?)";
    return manager.runBlockWithinTransaction(
        [&](ZKPDBManager& db, ZKPErrorSlot) {
            // A table left from an earlier run would make CREATE fail, so it is dropped first.
            if (!db.dropTableIfExistsWithName(table) || !db.executeSQLUpdate(create)) return false;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                // True at i = 49, 99 and so on, just before the 50th and 100th id is inserted.
                if (i > 0 && (i + 1) % kCancellationCheckInterval == 0 && operation.isCancelled()) return false;
                if (!db.executeSQLUpdate(insert, {base::Value(ids[i])})) return false;
            }
            return true;
        },
        nullptr);
}

std::unordered_set<std::string> ARUtilities_matchingIdsSetUsingSQL(ZKPDBManager& manager, std::string_view sql) {
    return ARUtilities_matchingIdsSetUsingSQL(manager, sql, {});
}

std::unordered_set<std::string> ARUtilities_matchingIdsSetUsingSQL(ZKPDBManager& manager, std::string_view sql,
                                                                   std::vector<base::Value> args) {
    auto strings = manager.queryForStringsUsingSQL(sql, std::move(args));
    // Moves the strings out of the local list; duplicates collapse in the set.
    return {std::make_move_iterator(strings.begin()), std::make_move_iterator(strings.end())};
}

void ARUtilities_gatherDependentElements(const ZKPHierarchy& hierarchy, std::unordered_set<std::string>& ids) {
    // Collected apart from ids so that the test below sees just the ids passed in, whatever order
    // the hierarchy is walked in. With A above B above C, {A} gains B and C, while {B} gains
    // nothing because the top of C's chain is A.
    std::vector<std::string> added;
    for (const auto& [id, element] : hierarchy) {
        if (!element) continue;
        const auto parent = element->parentId();
        if (!parent || parent->empty()) continue;
        if (ids.contains(rootParentFromHierarchy(*parent, hierarchy))) added.push_back(id);
    }
    ids.insert(added.begin(), added.end());
}
