#pragma once

#include <expected>
#include <optional>

#include "base/Coder.h"
#include "base/Data.h"
#include "base/Error.h"
#include "net/CachedURLResponse.h"

// Keyed archiving of cached responses. Encoded, in this order: the body as the coder's unkeyed data
// object, "response" (the URL response as an object of class "HTTPURLResponse" or "URLResponse"),
// "userInfo" (only when not empty) and "storagePolicy" (32-bit: 0 allowed, 1 memory only, 2 not allowed).
// The archive's root object is of class "CachedURLResponse".
void encodeWithCoder(const net::CachedURLResponse& response, base::Coder& coder);
// Reads the same four values; absent when the body or the response is missing.
std::optional<net::CachedURLResponse> cachedURLResponseWithCoder(base::Coder& coder);

// A keyed archive whose root object is the cached response.
[[nodiscard]] std::expected<base::Data, base::Error> archivedCachedURLResponse(const net::CachedURLResponse& response);
// The cached response of such an archive; damaged bytes or another root class fail (kCoderErrorDomain).
[[nodiscard]] std::expected<net::CachedURLResponse, base::Error> unarchivedCachedURLResponse(const base::Data& data);
