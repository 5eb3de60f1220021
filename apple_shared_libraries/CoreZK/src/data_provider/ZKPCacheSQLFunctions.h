#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// The cache's own SQL functions, beside the framework's: COCOACONTAINS(needle, haystack) (contains,
// ignoring case and diacritics), WORDPREFIXLIKE(prefix, text) and WORDPREFIXLIKE_CD(prefix, text) (a word
// of the text begins with the prefix, exactly or ignoring case and diacritics), BITWISE_OR(v) and
// DECIMALSUM(v) (an exact sum of amounts as the cache stores them, each rounded to six places, the total to
// two, half to even, answered as a real while one holds it exactly and else as its text; a value that is
// not a decimal number is an error).
void sqlfunc_CocoaContains(sqlite3_context* context, int argc, sqlite3_value** argv);
void sqlfunc_WordPrefixLike(sqlite3_context* context, int argc, sqlite3_value** argv);
void bitwise_or_step(sqlite3_context* context, int argc, sqlite3_value** argv);
void bitwise_or_final(sqlite3_context* context);
void decimal_sum_step(sqlite3_context* context, int argc, sqlite3_value** argv);
void decimal_sum_final(sqlite3_context* context);

// Registers a scalar function of argCount arguments (-1: any) on the connection; false when refused.
bool ZKPRegisterScalarSQLFunction(sqlite3* db, const char* name, int argCount, void* userData,
                                  void (*function)(sqlite3_context*, int, sqlite3_value**));

// Registers the five on the connection; a refused one is logged and the others still go on.
void ZKPRegisterCacheSQLFunctions(sqlite3* db);
