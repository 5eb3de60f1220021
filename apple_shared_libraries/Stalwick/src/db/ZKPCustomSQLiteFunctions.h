#pragma once

#include <expected>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Error.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"
#include "db/ZKPFtsTokenizer.h"

struct sqlite3;
struct sqlite3_value;
namespace sql {
class Database;
}

// Registers on an open connection, in this order: ZKP_financial_sum(x) (exact decimal sum as TEXT),
// ZKP_cdc_insensitive_fold(x), ZKP_geo_location_distance(lat1, lon1, lat2, lon2),
// ZKP_get_root_parent(id, hierarchy handle), ZKP_partition_value_into_three_buckets(v, a, b, c),
// ZKP_is_element_in_set(id, id-set handle), ZKP_is_decimal(x, label...) (1 for NULL or an amount that reads
// as a finite decimal; else 0, logged with the label), ZKP_negated(x) (the amount with the other sign,
// exactly) and the collation ZKP_decimal (decimal texts in the order of their values, before every other
// text). Handles come from ZKPSQLObjectRegistry. Amounts read as
// the cache stores them: INTEGER, REAL by its 15 significant digits, TEXT or BLOB of decimal text. Stops
// at the first failure and logs it; true when all were registered.
[[nodiscard]] bool ZKPCreateCustomSQLiteFunctions(sqlite3* db);

// An amount as the cache stores it (see above): its exact decimal; none for NULL; NaN for a value that is
// not a finite decimal number.
std::optional<base::Decimal> ZKPAmountFromSQLiteValue(sqlite3_value* value);

// SQLite's progress callback for a background connection: nonzero (interrupt) when the application
// context's current background database operation exists and is cancelled.
int ZKPBackgroundDBOperationProgressHandler(void* unused);

// The topmost ancestor of the element that the hierarchy holds (the direct parent's id when not even
// that is present; the id itself for a top element or one not in the hierarchy). Caches the answer on
// the starting element.
std::string rootParentFromHierarchy(const std::string& elementId, const ZKPHierarchy& hierarchy);

// The "character" full-text tokenizer: every UTF-8 character is one token, ASCII letters lower-cased.
// Stores the module's address in *module (when given) and answers it.
const ZKPFtsTokenizerModule* get_character_tokenizer_module(const ZKPFtsTokenizerModule** module);

// Registers the "character" tokenizer on the connection with "SELECT fts3_tokenizer(?, ?)". Registration
// by address is switched on for that one statement only, so later SQL text cannot register tokenizers.
[[nodiscard]] std::expected<void, base::Error> ZKPRegisterCharacterTokenizer(sql::Database& db);
