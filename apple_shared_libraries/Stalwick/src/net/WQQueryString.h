#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

// Query strings of the HTTP client: UTF-8 text, percent-escaped so that a value can never open another
// parameter or end the query.

// Removes any percent escapes (keeping the text as it is when they do not decode), then escapes every byte
// that is not an ASCII letter, digit, "-", "." or "_".
std::string WQURLEncodedStringFromStringWithEncoding(std::string_view text);

// The (key, value) pairs of a value under a key: a dictionary gives its entries under "key[entry]" (the
// entry key alone when `key` is empty), an array its elements under "key[]", anything else one pair.
std::vector<std::pair<std::string, base::Value>> WQQueryStringComponentsFromKeyAndValue(std::string_view key,
                                                                                        const base::Value& value);

// "key=value" pairs of the parameters joined with "&"; keys as they are, values escaped as above.
std::string WQQueryStringFromParametersWithEncoding(const base::Dictionary& parameters);
