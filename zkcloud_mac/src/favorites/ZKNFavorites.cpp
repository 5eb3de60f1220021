#include "favorites/ZKNFavorites.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"

const base::Class& ZKNFavorites::runtimeClass = base::ClassBuilder<ZKNFavorites>("ZKNFavorites")
                                                    .property("title", &ZKNFavorites::title, &ZKNFavorites::setTitle)
                                                    .property("shortURL", &ZKNFavorites::shortURL, &ZKNFavorites::setShortURL)
                                                    .property("fullURL", &ZKNFavorites::fullURL, &ZKNFavorites::setFullURL);

namespace {

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

void ZKNFavorites::encodeWithCoder(base::Coder& coder) const {
    auto put = [&coder](const std::optional<std::string>& text, std::string_view key) {
        if (text) coder.encodeObject(base::Value(*text), key);
    };
    put(title_, "title");
    put(shortURL_, "shortURL");
    put(fullURL_, "fullURL");
}

bool ZKNFavorites::initWithCoder(base::Coder& coder) {
    title_ = decodeText(coder, "title");
    shortURL_ = decodeText(coder, "shortURL");
    fullURL_ = decodeText(coder, "fullURL");
    return true;
}
