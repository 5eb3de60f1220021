/*
 * Supplies the delegate's destructor and a default handler that ignores the line, so overriding it
 * is optional.
 */
#include "TavrikAuthorizationLoggerDelegate.h"

TavrikAuthorizationLoggerDelegate::~TavrikAuthorizationLoggerDelegate() = default;

void TavrikAuthorizationLoggerDelegate::tavrikAuthorizationLoggerLog(TavrikAuthorizationLogger&, const std::string&,
                                                                     std::int64_t) {}
