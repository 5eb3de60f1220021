#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Object.h"

// A favourite page of a user and company, as kept in "UserCompanyFavorites.archive" (keys "title",
// "descr", "shortURL", "fullURL", "iconName" and "menuPosition"). Its class operations propose a title
// for a page and pick a favourite's icon.
class ZKNFavorites : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    std::string className() const override { return "ZKNFavorites"; }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& descr() const { return descr_; }
    void setDescr(std::optional<std::string> descr) { descr_ = std::move(descr); }
    // The route: the page URL less the web application's base URL and "app" path.
    const std::optional<std::string>& shortURL() const { return shortURL_; }
    void setShortURL(std::optional<std::string> url) { shortURL_ = std::move(url); }
    // The page URL less an alternate-server label and a trailing "?newWindow=true".
    const std::optional<std::string>& fullURL() const { return fullURL_; }
    void setFullURL(std::optional<std::string> url) { fullURL_ = std::move(url); }
    const std::optional<std::string>& iconName() const { return iconName_; }
    void setIconName(std::optional<std::string> name) { iconName_ = std::move(name); }
    std::int64_t getMenuPosition() const { return menuPosition_; }
    void setMenuPosition(std::int64_t position) { menuPosition_ = position; }

    // Same object, or one of this class whose five texts and menu position are equal; a text missing here
    // equals nothing.
    bool isEqual(const base::Object& other) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    // The proposed title of a page: route, [type, id] (or none), the page's content title and the web
    // view's title. Never empty.
    static std::string titleForNewFave(std::string_view route, const std::optional<std::vector<std::string>>& typeAndId,
                                       const std::optional<std::string>& contentTitle,
                                       const std::optional<std::string>& wvTitle);
    // The image name of the favourite's icon, by its route.
    static std::string getIconNameForFav(const ZKNFavorites& favorite);
    // The generic title, "Zelkara".
    static std::string genericTitle();

private:
    std::optional<std::string> title_;
    std::optional<std::string> descr_;
    std::optional<std::string> shortURL_;
    std::optional<std::string> fullURL_;
    std::optional<std::string> iconName_;
    std::int64_t menuPosition_ = 0;
};
