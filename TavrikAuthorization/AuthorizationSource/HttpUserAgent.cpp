#include "HttpUserAgent.h"

#include "base/Bundle.h"
#include "base/Format.h"
#include "sys/SystemInfo.h"
#include "TavrikAuthorizationLibraryVersion.h"

std::shared_ptr<HttpUserAgent> HttpUserAgent::sharedInstance() {
    static const std::shared_ptr<HttpUserAgent> shared = std::make_shared<HttpUserAgent>();
    return shared;
}

std::string HttpUserAgent::text() { return sharedInstance()->userAgentText(); }

std::string HttpUserAgent::generateUserAgentText() {
    std::optional<std::string> identifier;
    std::string version;
    if (auto bundle = base::Bundle::main()) {
        identifier = bundle->bundleIdentifier();
        version = bundle->objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    }
    if (!identifier) {
        identifier = "UnitTest";
        version = "?";
    }
    return base::format("%@/%@; %@/%@; %@/%@", kLibraryIdentifier, TavrikAuthorizationLibraryVersion::version(),
                        *identifier, version, sys::SystemInfo::osName(), sys::SystemInfo::osVersion());
}
