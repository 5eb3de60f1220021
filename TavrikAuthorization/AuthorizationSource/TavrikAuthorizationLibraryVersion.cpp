/*
 * Defines the exported version symbols and builds the version text, casting the double to int
 * because %d takes an integer.
 */
#include "TavrikAuthorizationLibraryVersion.h"

#include "base/Format.h"

extern "C" {
const double TavrikAuthorizationVersionNumber = 13.0;
const unsigned char TavrikAuthorizationVersionString[] =
    "@(#)PROGRAM:TavrikAuthorization  PROJECT:TavrikAuthorization-13\n";
}

std::string TavrikAuthorizationLibraryVersion::version() {
    return base::format("%@ (%d)", kVersionText, static_cast<int>(TavrikAuthorizationVersionNumber));
}
