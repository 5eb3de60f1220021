/*
 * Checks an application folder against its detached signature. manifest() walks the folder and
 * writes its contents as one sorted text, with file contents reduced to their SHA-256; validate()
 * rebuilds that text from the disk and verifies the stored signature over it. The signed text has
 * to match byte for byte, so a change to the line format or the order in manifest() invalidates
 * existing signatures.
 */
#include "sys/CodeSignature.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Files.h"
#include "security/Crypto.h"

namespace sys {

namespace {

base::Error signatureError(std::int64_t code, const std::string& message) {
    base::Dictionary info;
    info.set(std::string(base::kLocalizedDescriptionKey), base::Value(message));
    return base::Error(std::string(kCodeSignatureErrorDomain), code, std::move(info));
}

}  // namespace

std::expected<std::string, base::Error> CodeSignature::manifest(const std::string& bundlePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status does not follow links, so a bundle path that is itself a link to a folder
    // counts as no bundle.
    if (!fs::is_directory(fs::symlink_status(bundlePath, ec)))
        return std::unexpected(signatureError(kNoBundleError, "No application at " + bundlePath));
    std::vector<std::pair<std::string, fs::path>> entries;
    fs::recursive_directory_iterator it(bundlePath, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string relative = fs::relative(it->path(), bundlePath, ec).generic_string();
        // The signature cannot cover the folder it is stored in, as writing it would change the
        // manifest.
        if (relative == "_CodeSignature" || relative.starts_with("_CodeSignature/")) continue;
        // A line break in a name would let one entry read as two lines of the manifest.
        if (relative.find('\n') != std::string::npos)
            return std::unexpected(signatureError(kSignatureFailedError, "Unsupported file name in " + bundlePath));
        entries.emplace_back(std::move(relative), it->path());
    }
    if (ec) return std::unexpected(base::Files::posixError(ec.value(), bundlePath));
    // Directory iteration has no fixed order. Paths are compared as strings, so "a-b" comes
    // between "a" and "a/b" because '-' sorts before '/'.
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [relative, path] : entries) {
        const auto status = fs::symlink_status(path, ec);
        if (fs::is_symlink(status)) {
            text += "l " + fs::read_symlink(path, ec).string() + " " + relative + "\n";
        } else if (fs::is_directory(status)) {
            text += "d " + relative + "\n";
        } else if (fs::is_regular_file(status)) {
            auto data = base::Files::readFile(path.string());
            if (!data) return std::unexpected(data.error());
            text += "f " + security::Crypto::hex(security::Crypto::sha256(*data)) + " " + relative + "\n";
        } else {
            return std::unexpected(signatureError(kSignatureFailedError, "Unsupported file in " + bundlePath));
        }
        if (ec) return std::unexpected(base::Files::posixError(ec.value(), path.string()));
    }
    return text;
}

std::expected<void, base::Error> CodeSignature::validate(const std::string& bundlePath, std::string_view publicKeyPEM) {
    auto text = manifest(bundlePath);
    if (!text) return std::unexpected(text.error());
    auto signature = base::Files::readFile(bundlePath + "/" + std::string(kSignatureFile));
    if (!signature) return std::unexpected(signatureError(kUnsignedError, "The application is not signed: " + bundlePath));
    // The result has two levels: an error is reported as an unreadable key, while a value of false
    // means the check ran and the signature does not match.
    auto verified = security::Crypto::verifySignature(publicKeyPEM, base::Data::fromString(*text), *signature);
    if (!verified) return std::unexpected(signatureError(kBadKeyError, "The signing key setting cannot be read"));
    if (!*verified) return std::unexpected(signatureError(kSignatureFailedError, "The signature of " + bundlePath + " does not match"));
    return {};
}

}  // namespace sys
