/*
 * Copies the base request, then reads the three navigation entries from its data.
 */
#include "zkw/ZKWWebNavigationRequest.h"

ZKWWebNavigationRequest::ZKWWebNavigationRequest(const ZKNWebRequest& request)
    : ZKNWebRequest(request),
      type_(stringEntry("type")),
      id_(stringEntry("id")),
      queryStringParameters_(dictionaryEntry("queryStringParameters")) {}
