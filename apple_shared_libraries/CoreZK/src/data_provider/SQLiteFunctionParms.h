#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Locale.h"
#include "base/Object.h"

// The comparison of the word-prefix SQL functions, handed to SQLite as their user data.
class SQLiteFunctionParms : public base::Object {
public:
    std::string className() const override { return "SQLiteFunctionParms"; }

    bool caseInsensitive = false;
    bool diacriticInsensitive = false;
    std::optional<base::Locale> locale;

    // The two process-wide parameter sets, made once with the current locale: exact (WORDPREFIXLIKE) and
    // without regard to case and diacritics (WORDPREFIXLIKE_CD).
    static const SQLiteFunctionParms& wordPrefix();
    static const SQLiteFunctionParms& wordPrefixCD();
};
