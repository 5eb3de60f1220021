#pragma once

#include <expected>
#include <string>

#include "base/Error.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"
#include "db/ZKPFtsTokenizer.h"

struct sqlite3;
namespace sql {
class Database;
}

// Registers on an open connection, in this order: ZKP_financial_sum(x) (exact decimal sum as TEXT),
// ZKP_cdc_insensitive_fold(x), ZKP_geo_location_distance(lat1, lon1, lat2, lon2),
// ZKP_get_root_parent(id, hierarchy handle), ZKP_partition_value_into_three_buckets(v, a, b, c) and
// ZKP_is_element_in_set(id, id-set handle). Handles come from ZKPSQLObjectRegistry. Stops at the first
// failure and logs it; true when all six were registered.
[[nodiscard]] bool ZKPCreateCustomSQLiteFunctions(sqlite3* db);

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
