#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/Bundle.h"
#include "ui/graphics/Image.h"

namespace {

// The calls that look an image up by name, or keep a name that a lookup gets later.
constexpr const char* kLookups[] = {"Image::named(",   "ImageView::make(", "setImageName(",  "setIcon(",
                                    "setNormalImage(", "setHoverImage(",   "setActiveImage(", "drawImage("};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literal at `at` (after blanks), or empty.
std::string literalAt(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at >= text.size() || text[at] != '"') return {};
    const std::size_t close = text.find('"', at + 1);
    return close == std::string::npos ? std::string() : text.substr(at + 1, close - at - 1);
}

// The constant (k followed by a capital) at `at`, past "std::string(" and qualifiers, or empty.
std::string constantAt(const std::string& text, std::size_t at) {
    for (;;) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && isWordCharacter(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        if (text.compare(end, 2, "::") == 0) at = end + 2;
        else if (word == "string" && text.compare(end, 1, "(") == 0) at = end + 1;
        else return word.size() > 1 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1])) ? word : std::string();
    }
}

// Every image name the sources of the client and its libraries hand to a lookup: string literals and the
// string constants (k...) they pass.
std::map<std::string, std::string> imageNamesInSources(const std::string& root) {
    std::map<std::string, std::string> names;                         // name -> where it is asked for
    std::map<std::string, std::pair<std::string, std::string>> defined;  // constant -> its text, where
    std::set<std::string> passed;
    for (const char* folder : {"zkcloud_mac", "apple_shared_libraries", "TavrikAuthorization", "platform"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root + std::string("/") + folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string text = readAll(entry.path());
            const std::string path = entry.path().string();
            for (const char* lookup : kLookups) {
                for (std::size_t at = text.find(lookup); at != std::string::npos; at = text.find(lookup, at + 1)) {
                    const std::size_t argument = at + std::strlen(lookup);
                    if (std::string name = literalAt(text, argument); !name.empty()) names.emplace(name, path);
                    else if (std::string constant = constantAt(text, argument); !constant.empty()) passed.insert(constant);
                }
            }
            // Constant definitions: `kName = "text"`.
            for (std::size_t at = text.find(" = \""); at != std::string::npos; at = text.find(" = \"", at + 1)) {
                std::size_t begin = at;
                while (begin > 0 && isWordCharacter(text[begin - 1])) --begin;
                defined.emplace(text.substr(begin, at - begin), std::pair{literalAt(text, at + 3), path});
            }
        }
    }
    for (const std::string& constant : passed)
        if (auto it = defined.find(constant); it != defined.end() && !it->second.first.empty())
            names.emplace(it->second.first, it->second.second);
    return names;
}

TEST(BundleImagesTest, EveryImageTheSourcesNameIsInTheBundle) {
    const char* root = std::getenv("ZK_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "ZK_SOURCE_DIR is not set";
    base::Bundle::resetMain();
    const auto names = imageNamesInSources(root);
    // The collection itself: the names the sign-in window, the favourites and the companion ask for.
    for (const char* known : {"ZelkaraLogo", "ZelkaraLogoSmall", "ZKNAppStoreSignupLogo", "favoriteOn", "favoriteOffTemplate",
                              "feed_row_dash", "feed_row_dots", "icon_activity_feed_logo", "icn_sl_menu_color"})
        EXPECT_TRUE(names.contains(known)) << known;
    for (const auto& [name, where] : names)
        EXPECT_TRUE(ui::Image::named(name).has_value()) << "\"" << name << "\" (asked for in " << where << ")";
}

}  // namespace
