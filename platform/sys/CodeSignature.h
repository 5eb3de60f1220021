#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kCodeSignatureErrorDomain = "CodeSignatureErrorDomain";

// A detached signature over an application folder: "_CodeSignature/signature" inside it holds the
// signature of its manifest (every other entry, sorted by relative path: "d <path>" for a folder,
// "f <sha-256 hex> <path>" for a file, "l <target> <path>" for a symbolic link, one a line). Permissions
// and owners are not covered.
class CodeSignature {
public:
    static constexpr std::string_view kSignatureFile = "_CodeSignature/signature";
    static constexpr std::int64_t kNoBundleError = -67068;
    static constexpr std::int64_t kUnsignedError = -67062;
    static constexpr std::int64_t kSignatureFailedError = -67061;
    static constexpr std::int64_t kBadKeyError = -67051;

    [[nodiscard]] static std::expected<std::string, base::Error> manifest(const std::string& bundlePath);
    // Succeeds only when the folder exists, is signed and its signature verifies with the public key (PEM).
    [[nodiscard]] static std::expected<void, base::Error> validate(const std::string& bundlePath, std::string_view publicKeyPEM);
};

}  // namespace sys
