// The framework's XML reader (XMLParser over libxml2 and the classes' mapping nodes): the whole input is
// one document, read as each root class whose replies the client reads. An object read back is written
// as XML again: that text must read back, and write the same text a second time.

#include <string>

#include "error_handling/TavrikResponseDTO.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "features/ZKPSurveyInfo.h"
#include "oauth/OAuthActivateResponse.h"
#include "oauth/OAuthAuthorizeResponse.h"
#include "oauth/OAuthTokenResponse.h"
#include "oauth/OAuthZKWUser.h"
#include "support/Fuzz.h"
#include "xml/XMLParserDelegate.h"
#include "xml/ZKPObjectXMLMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const base::Class* const roots[] = {
        &OAuthZKWUser::runtimeClass,     &OAuthAuthorizeResponse::runtimeClass,
        &OAuthTokenResponse::runtimeClass, &OAuthActivateResponse::runtimeClass,
        &TavrikResponseDTO::runtimeClass, &ZKPServiceUnavailableResponseError::runtimeClass,
        &ZKPSurveyInfo::runtimeClass,
    };
    const std::string_view document = fuzz::text(data, size);
    XMLParserDelegate reader;  // reused, as the framework's states reuse theirs
    for (const base::Class* root : roots) {
        auto object = reader.parseXML(document, root);
        if (!object) continue;
        FUZZ_CHECK(object->objectClass() == root);
        const std::string written = getXMLString(object);
        if (written.empty()) continue;
        auto again = reader.parseXML(written, root);
        FUZZ_CHECK(again != nullptr);
        FUZZ_CHECK(getXMLString(again) == written);
    }
    return 0;
}
