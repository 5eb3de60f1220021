/*
 * Turns cached URL responses into keyed archives and back. The free encode and decode functions
 * hold the layout of a cached response, while small archive classes wrap the response and the root
 * so that the coder can store them as objects with class names. Writing goes from the root object
 * through the free encoder to the response object, and reading takes the same path in reverse. A
 * missing body, URL or response makes the whole read fail rather than give a half-filled result.
 */
#include "net/CachedURLResponse+KVURLCache.h"

#include <memory>
#include <string>

#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Coding.h"
#include "base/Unarchiver.h"
#include "net/HTTPURLResponse.h"

namespace {

// The archived form of a URL response. Header fields go as a list of [name, value] pairs so that
// repeated fields (Set-Cookie) stay apart.
class URLResponseArchive : public base::Object, public base::Coding {
public:
    // Must be set before encoding, which dereferences it. On reading, initWithCoder fills it, and
    // leaves it alone when it returns false.
    std::shared_ptr<net::URLResponse> response;

    void encodeWithCoder(base::Coder& coder) const override {
        coder.encodeObject(base::Value(response->url().absoluteString()), "URL");
        if (response->mimeType()) coder.encodeObject(base::Value(*response->mimeType()), "MIMEType");
        coder.encodeInt64(response->expectedContentLength(), "expectedContentLength");
        if (response->textEncodingName())
            coder.encodeObject(base::Value(*response->textEncodingName()), "textEncodingName");
        if (auto http = net::asHTTP(response)) {
            // The presence of this key tells the reader to build an HTTP response, so it is
            // written for HTTP responses only.
            coder.encodeInt32(http->statusCode(), "statusCode");
            base::Array fields;
            for (const auto& [name, value] : http->allHeaderFields().fields())
                fields.emplace_back(base::Array{base::Value(name), base::Value(value)});
            coder.encodeObject(base::Value(std::move(fields)), "headerFields");
        }
    }

    bool initWithCoder(base::Coder& coder) override {
        const base::Value text = coder.decodeObjectForKey("URL");
        auto url = text.asString() ? net::URL::parse(*text.asString()) : std::nullopt;
        if (!url) return false;
        if (coder.containsValueForKey("statusCode")) {
            net::HTTPHeaders headers;
            const base::Value fields = coder.decodeObjectForKey("headerFields");
            if (const base::Array* list = fields.asArray()) {
                for (const auto& field : *list) {
                    const std::string* name = field.at(0).asString();
                    const std::string* value = field.at(1).asString();
                    // One pair without two strings fails the whole response instead of dropping
                    // that header.
                    if (!name || !value) return false;
                    headers.append(*name, *value);
                }
            }
            // An HTTP response is rebuilt from the URL, status and header fields alone; the type,
            // length and encoding keys are read for plain responses only.
            response = std::make_shared<net::HTTPURLResponse>(*url, coder.decodeInt32ForKey("statusCode"),
                                                              std::move(headers));
            return true;
        }
        // A value that is not a string counts as absent.
        auto optionalText = [&](std::string_view key) -> std::optional<std::string> {
            const base::Value v = coder.decodeObjectForKey(key);
            return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
        };
        response = std::make_shared<net::URLResponse>(*url, optionalText("MIMEType"),
                                                      coder.decodeInt64ForKey("expectedContentLength"),
                                                      optionalText("textEncodingName"));
        return true;
    }
};

// Adds nothing to its base; a type of its own lets the archive record "HTTPURLResponse" as the
// class name. It is registered below with the plain archive as its parent, since the reader asks
// for the parent class for both kinds.
class HTTPURLResponseArchive : public URLResponseArchive {};

class CachedURLResponseArchive : public base::Object, public base::Coding {
public:
    std::optional<net::CachedURLResponse> cached;

    // The leading :: picks the free function; inside the class the member of the same name hides
    // it.
    void encodeWithCoder(base::Coder& coder) const override { ::encodeWithCoder(*cached, coder); }
    bool initWithCoder(base::Coder& coder) override {
        cached = cachedURLResponseWithCoder(coder);
        return cached.has_value();
    }
};

const base::Class& kURLResponseArchive =
    base::ClassBuilder<URLResponseArchive>::lazy("URLResponse", [](auto&) {});
const base::Class& kHTTPURLResponseArchive =
    base::ClassBuilder<HTTPURLResponseArchive, URLResponseArchive>::lazy("HTTPURLResponse", [](auto&) {});
const base::Class& kCachedURLResponseArchive =
    base::ClassBuilder<CachedURLResponseArchive>::lazy("CachedURLResponse", [](auto&) {});

}  // namespace

void encodeWithCoder(const net::CachedURLResponse& response, base::Coder& coder) {
    coder.encodeDataObject(response.data());
    std::shared_ptr<URLResponseArchive> archived;
    if (net::asHTTP(response.response()))
        archived = std::make_shared<HTTPURLResponseArchive>();
    else
        archived = std::make_shared<URLResponseArchive>();
    archived->response = response.response();
    // A cached response without a URL response gets no "response" key, and such an archive reads
    // back as none.
    if (archived->response) coder.encodeObject(base::Value(archived), "response");
    if (!response.userInfo().empty()) coder.encodeObject(base::Value(response.userInfo()), "userInfo");
    coder.encodeInt32(static_cast<std::int32_t>(response.storagePolicy()), "storagePolicy");
}

std::optional<net::CachedURLResponse> cachedURLResponseWithCoder(base::Coder& coder) {
    auto body = coder.decodeDataObject();
    auto archived = coder.decodeObjectOfClass(kURLResponseArchive.name(), "response").asObjectOf<URLResponseArchive>();
    if (!body || !archived || !archived->response) return std::nullopt;
    const base::Value userInfo = coder.decodeObjectForKey("userInfo");
    const std::int32_t policy = coder.decodeInt32ForKey("storagePolicy");
    // Checked before the cast below, so that only the three defined policies get through: 2
    // passes, while 3 or -1 gives none.
    if (policy < 0 || policy > 2) return std::nullopt;
    return net::CachedURLResponse(archived->response, std::move(*body),
                                  userInfo.asDictionary() ? *userInfo.asDictionary() : base::Dictionary(),
                                  static_cast<net::URLCacheStoragePolicy>(policy));
}

std::expected<base::Data, base::Error> archivedCachedURLResponse(const net::CachedURLResponse& response) {
    auto root = std::make_shared<CachedURLResponseArchive>();
    root->cached = response;
    (void)kHTTPURLResponseArchive;  // registered with the runtime for the reader
    return base::Archiver::archivedData(base::Value(root));
}

std::expected<net::CachedURLResponse, base::Error> unarchivedCachedURLResponse(const base::Data& data) {
    auto root = base::Unarchiver::unarchivedObjectOfClass(kCachedURLResponseArchive.name(), data);
    if (!root) return std::unexpected(root.error());
    auto archived = root->asObjectOf<CachedURLResponseArchive>();
    // An archive that opens but yields no cached response at its root is reported as corrupt.
    if (!archived || !archived->cached)
        return std::unexpected(base::Error(std::string(base::kCoderErrorDomain), base::kCoderReadCorruptError));
    return *archived->cached;
}
