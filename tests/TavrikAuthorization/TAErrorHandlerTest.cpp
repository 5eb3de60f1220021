/*
 * Passes client errors, a named exception, a TAException, a standard exception, an OS status and a
 * keychain status to the error handler, then compares the captured log with seven lines in call
 * order.
 */
#include "TAErrorHandler.h"

#include <gtest/gtest.h>

#include "DebugUtility.h"
#include "LogCapture.h"
#include "security/Keychain.h"
#include "TAException.h"

namespace {

using tavriktest::LogCapture;

TEST(TAErrorHandlerTest, SignalsEachKindAsAnErrorLine) {
    // The expected lines are for a run without a debugger, so the test ends here when one is
    // attached.
    ASSERT_FALSE(DebugUtility::isDebuggerAttached());
    auto capture = LogCapture::install(2);
    TAErrorHandler::handleError(TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain), 2));
    // Code 4 has no text in the client domain, hence the (null) line.
    TAErrorHandler::handleError(TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain), 4));
    TAErrorHandler::handleException("NSInvalidArgumentException", "x must not be nil");
    TAErrorHandler::handleException(TAException(kRangeException, "out"));
    // A standard exception carries no exception name; it is logged under NSGenericException.
    TAErrorHandler::handleException(std::runtime_error("boom"));
    TAErrorHandler::handleOSError(-4300);
    TAErrorHandler::handleKeychainServiceError("SecureData", security::kStatusItemNotFound);
    EXPECT_EQ(capture->messages(),
              (std::vector<std::string>{
                  "ERROR\tInsecure URL provided as parameter",
                  "ERROR\t(null)",
                  "ERROR\tException name: 'NSInvalidArgumentException' reason: 'x must not be nil'",
                  "ERROR\tException name: 'NSRangeException' reason: 'out'",
                  "ERROR\tException name: 'NSGenericException' reason: 'boom'",
                  "ERROR\tError: '-4300'",
                  "ERROR\tError: -25300, '" + security::Keychain::messageForStatus(-25300) + "' in SecureData",
              }));
}

}  // namespace
