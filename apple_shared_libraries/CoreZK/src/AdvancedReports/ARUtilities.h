#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/Value.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPDBManager;
namespace base {
class Locale;
class Operation;
}  // namespace base

// SQL helpers the report families share.

// The user's search text as a full-text query: trimmed, symbols and the characters of the query syntax
// (quotes, brackets, "*", ":", "-") removed, diacritics folded (case kept), split at white space; numbers
// written in the user's locale get the POSIX decimal point and lose their grouping; every piece gets "*"
// so that it matches as a prefix. The text's words are only words: no piece is an operator, a phrase or a
// column filter. "" for a blank text. Bind the answer as the right-hand side of MATCH; never paste it into
// SQL text.
// The separators come from the user's locale at the first call and stay for the process.
std::string convertToFTSSearchTerm(std::string_view text);
// The same with the separators and folding rules of the given locale.
std::string convertToFTSSearchTerm(std::string_view text, const base::Locale& userLocale);

// Rebuilds the work table `tableName` (one VARCHAR column `columnName`) with the ids in order, inside one
// transaction of the manager (joining one already open). The operation's cancellation is looked at before
// the start and before every 50th id; a cancellation or a failed statement rolls the transaction back.
// True only when the table was built and committed. The names come from the calling code, never from
// outside.
[[nodiscard]] bool ARUtilities_createIdsTable(ZKPDBManager& manager, std::string_view tableName,
                                              std::string_view columnName, const std::vector<std::string>& ids,
                                              const base::Operation& operation);

// Every string of every column of every row of the query (a NULL column gives "").
std::unordered_set<std::string> ARUtilities_matchingIdsSetUsingSQL(ZKPDBManager& manager, std::string_view sql);
// The same with the statement's parameters bound to `args`.
std::unordered_set<std::string> ARUtilities_matchingIdsSetUsingSQL(ZKPDBManager& manager, std::string_view sql,
                                                                   std::vector<base::Value> args);

// Adds to `ids` every element whose parent's top ancestor is in the set: a matched top element brings in
// all its descendants; a match below the top brings in nothing.
void ARUtilities_gatherDependentElements(const ZKPHierarchy& hierarchy, std::unordered_set<std::string>& ids);
