/*
 * Builds one exact and one insensitive parameter set on first use; each copies the locale's
 * identifier at that moment, so a later change of locale does not alter comparisons already handed
 * to SQLite.
 */
#include "data_provider/SQLiteFunctionParms.h"

namespace {

SQLiteFunctionParms* makeParms(bool insensitive) {
    auto* parms = new SQLiteFunctionParms();  // kept for the life of the process: SQLite holds its address
    parms->caseInsensitive = insensitive;
    parms->diacriticInsensitive = insensitive;
    parms->locale = base::Locale(base::Locale::currentLocale().identifier());
    return parms;
}

}  // namespace

const SQLiteFunctionParms& SQLiteFunctionParms::wordPrefix() {
    static const SQLiteFunctionParms* parms = makeParms(false);
    return *parms;
}

const SQLiteFunctionParms& SQLiteFunctionParms::wordPrefixCD() {
    static const SQLiteFunctionParms* parms = makeParms(true);
    return *parms;
}
