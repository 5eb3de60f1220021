#include "update/ZKNPelkoMigrator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "favorites/ZKNFavorites.h"
#include "support/TestHome.h"

namespace {

struct Fave {
    std::optional<std::string> title;
    std::optional<std::string> fullURL;
};

class ZKNPelkoMigratorTest : public ::testing::Test {
protected:
    std::string container() const { return zktest::testHome() + "/Library/Containers/com.zelkara.desktop/Data/Library/"; }
    std::string sandboxDir() const { return container() + "Application Support/Zelkara/"; }
    std::string storage() const { return base::Paths::applicationSupport() + "/Zelkara/storage/"; }

    void writeArchive(const std::string& relativeFolder, const std::vector<Fave>& faves) {
        base::Array list;
        for (const auto& f : faves) {
            auto record = std::make_shared<ZKNFavorites>();
            record->setTitle(f.title);
            record->setFullURL(f.fullURL);
            record->setShortURL(std::string("/homepage"));
            list.push_back(base::Value(std::static_pointer_cast<base::Object>(record)));
        }
        base::Dictionary root;
        root.set("favoritesDict", base::Value(std::move(list)));
        ASSERT_TRUE(base::Files::createDirectory(sandboxDir() + relativeFolder));
        ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(std::move(root)),
                                                            sandboxDir() + relativeFolder + "/UserCompanyFavorites.archive"));
    }
    void writePreferences(base::Dictionary preferences) {
        ASSERT_TRUE(base::Files::createDirectory(container() + "Preferences"));
        ASSERT_TRUE(base::PropertyList::writeFile(container() + "Preferences/com.zelkara.desktop.plist",
                                                  base::Value(std::move(preferences)), base::PropertyList::Format::Binary));
    }
    static base::Dictionary signedIn(base::Value stay, std::string realm) {
        base::Dictionary d;
        d.set("staySignedIn", std::move(stay));
        d.set("ZKP_KEY_CURRENT_USER_NAME", base::Value(std::string("anna@example.com")));
        d.set("ZKP_KEY_CURRENT_REALM_ID", base::Value(std::move(realm)));
        return d;
    }
    std::optional<std::string> storageFile(const std::string& name) const {
        auto data = base::Files::readFile(storage() + name);
        if (!data) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data->bytes()), data->length());
    }
};

TEST_F(ZKNPelkoMigratorTest, NoSandboxedEditionWritesNothing) {
    ZKNPelkoMigrator migrator;
    EXPECT_TRUE(migrator.migrate());
    EXPECT_FALSE(base::Files::exists(storage()));
}

TEST_F(ZKNPelkoMigratorTest, FavoritesOfEveryCompanyAreExportedExactly) {
    writeArchive("auth1/123", {{"Café", "https://app.example/app/homepage"},
                               {"Say \"hi\" \\ now\n", "https://app.example/app/x?a=1&b=2"},
                               {"No URL", std::nullopt}});
    writeArchive("auth1/456", {{std::nullopt, "https://app.example/app/y"}});
    ZKNPelkoMigrator migrator;
    EXPECT_TRUE(migrator.migrate());
    EXPECT_EQ(storageFile("favorites_123.json"),
              "[{\"title\":\"Café\",\"url\":\"https://app.example/app/homepage\"},"
              "{\"title\":\"Say \\\"hi\\\" \\\\ now\\n\",\"url\":\"https://app.example/app/x?a=1&b=2\"}]");
    EXPECT_EQ(storageFile("favorites_456.json"), "[]");
    EXPECT_FALSE(storageFile("staysignedin.json"));
}

TEST_F(ZKNPelkoMigratorTest, UnreadableArchiveGivesEmptyListAndTopLevelArchiveIsSkipped) {
    ASSERT_TRUE(base::Files::createDirectory(sandboxDir() + "auth1/789"));
    ASSERT_TRUE(base::Files::writeAtomically(sandboxDir() + "auth1/789/UserCompanyFavorites.archive",
                                             base::Data::fromString("garbage")));
    ASSERT_TRUE(base::Files::writeAtomically(sandboxDir() + "UserCompanyFavorites.archive", base::Data::fromString("x")));
    ZKNPelkoMigrator migrator;
    EXPECT_TRUE(migrator.migrate());
    EXPECT_EQ(storageFile("favorites_789.json"), "[]");
    EXPECT_EQ(*base::Files::list(storage()), std::vector<std::string>{"favorites_789.json"});
}

TEST_F(ZKNPelkoMigratorTest, StaySignedInFilesAreExactAndReplaceTheOldName) {
    ASSERT_TRUE(base::Files::createDirectory(sandboxDir()));
    ASSERT_TRUE(base::Files::createDirectory(storage()));
    ASSERT_TRUE(base::Files::writeAtomically(storage() + "username.json", base::Data::fromString("{}")));
    writePreferences(signedIn(base::Value(true), "123"));
    ZKNPelkoMigrator migrator;
    EXPECT_TRUE(migrator.migrate());
    EXPECT_EQ(storageFile("staysignedin.json"), "{\"staySignedInValue\":true}");
    EXPECT_EQ(storageFile("username_imported.json"), "{\"username\":\"anna@example.com\"}");
    EXPECT_EQ(storageFile("realmId.json"), "{\"realmId\":\"123\",\"env\":\"prd\"}");
    EXPECT_FALSE(storageFile("username.json"));
    // Running it again gives the same files.
    EXPECT_TRUE(migrator.migrate());
    EXPECT_EQ(storageFile("realmId.json"), "{\"realmId\":\"123\",\"env\":\"prd\"}");
}

TEST_F(ZKNPelkoMigratorTest, NoStaySignedInFilesWithoutAUsableChoice) {
    struct Case {
        const char* name;
        base::Value stay;
        std::string realm;
    };
    const std::vector<Case> cases = {{"realm zero", base::Value(true), "0"},
                                     {"negative realm", base::Value(true), "-4"},
                                     {"realm not a number", base::Value(true), "abc"},
                                     {"stay off", base::Value(false), "123"},
                                     {"stay as text", base::Value(std::string("YES")), "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::Files::remove(storage()));
        ASSERT_TRUE(base::Files::createDirectory(sandboxDir()));
        ASSERT_TRUE(base::Files::createDirectory(storage()));
        ASSERT_TRUE(base::Files::writeAtomically(storage() + "username.json", base::Data::fromString("{}")));
        writePreferences(signedIn(c.stay, c.realm));
        ZKNPelkoMigrator migrator;
        EXPECT_TRUE(migrator.migrate());
        EXPECT_EQ(*base::Files::list(storage()), std::vector<std::string>{"username.json"});
    }
}

TEST_F(ZKNPelkoMigratorTest, StorageFolderThatCannotBeMadeFailsTheFavorites) {
    writeArchive("auth1/123", {{"Home", "https://app.example/app/homepage"}});
    ASSERT_TRUE(base::Files::createDirectory(base::Paths::applicationSupport() + "/Zelkara"));
    ASSERT_TRUE(base::Files::writeAtomically(base::Paths::applicationSupport() + "/Zelkara/storage", base::Data::fromString("")));
    ZKNPelkoMigrator migrator;
    EXPECT_FALSE(migrator.migrate());
}

}  // namespace
