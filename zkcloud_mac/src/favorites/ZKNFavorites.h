#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Object.h"

// A favourite page of a user and company, as kept in "UserCompanyFavorites.archive" (keys "title",
// "shortURL", "fullURL"). Only the record itself: the favourites store is not part of this build.
class ZKNFavorites : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    std::string className() const override { return "ZKNFavorites"; }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& shortURL() const { return shortURL_; }
    void setShortURL(std::optional<std::string> url) { shortURL_ = std::move(url); }
    const std::optional<std::string>& fullURL() const { return fullURL_; }
    void setFullURL(std::optional<std::string> url) { fullURL_ = std::move(url); }

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    std::optional<std::string> title_;
    std::optional<std::string> shortURL_;
    std::optional<std::string> fullURL_;
};
