/*
 * Copies the base request, then reads the three entries into typed fields.
 */
#include "zkw/ZKWWebOpenUrlRequest.h"

ZKWWebOpenUrlRequest::ZKWWebOpenUrlRequest(const ZKNWebRequest& request)
    : ZKNWebRequest(request),
      url_(stringEntry("url")),
      isAuthRequired_(entry("isAuthRequired").boolValue()),
      type_(stringEntry("type")) {}
