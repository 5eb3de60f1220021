// The client's archived classes read through base::Unarchiver: the input is one keyed archive, read as
// any object, as each archived class of the client, as the favourites file, as the recent-companies
// file (MRUList, in its plain form of earlier builds) and as the authorization library's token record.
// An object that reads must write an archive that reads again.

#include <cstdlib>
#include <string>
#include <vector>

#include "TavrikAuthorizationClient.h"
#include "TavrikSimpleSecureStore.h"
#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Unarchiver.h"
#include "net/URL.h"
#include "favorites/ZKNFavorites.h"
#include "login/MRUList.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "sidelook/activity/v1/ZKWActivityFeedItem.h"
#include "support/Fuzz.h"
#include "zkw/ZKWLocalStorageArchive.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"
#include "zkw/services/VexoServiceResponse.h"

namespace {

// Named through their runtime classes, which also links their registrations in. Made at the first call:
// the classes are registered by the dynamic initialisation of other files.
const std::vector<const base::Class*>& archivedClasses() {
    static const std::vector<const base::Class*> classes{
        &ZKNFavorites::runtimeClass,           &VexoServiceResponse::runtimeClass,
        &ZKWLocalStorageArchive::runtimeClass,  &ZKWCachedData::runtimeClass,
        &FeedItem::runtimeClass,               &ZKWActivityFeedItem::runtimeClass,
        &VexoActivityItem::runtimeClass,       &DTXFeedDTO::runtimeClass,
        &ActivityFeedV2Response::runtimeClass, &ActivityFeedV2OverdueTransactionDTO::runtimeClass,
        &OAuthZKWUser::runtimeClass,           &OAuthRealmInfo::runtimeClass,
    };
    return classes;
}

void writesBack(const base::Value& value) {
    auto archived = base::Archiver::archivedData(value);
    FUZZ_CHECK(archived.has_value());
    auto again = base::Unarchiver::unarchivedObject(*archived);
    FUZZ_CHECK(again.has_value());
}

void favourites(const base::Value& root) {
    const base::Dictionary* dictionary = root.asDictionary();
    const base::Array* list = dictionary ? dictionary->get("favoritesDict").asArray() : nullptr;
    if (!list) return;
    for (const auto& entry : *list) {
        auto favorite = entry.asObjectOf<ZKNFavorites>();
        if (!favorite) continue;
        (void)ZKNFavorites::getIconNameForFav(*favorite);
        (void)favorite->isEqual(*favorite);
    }
}

void recentCompanies(const base::Data& bytes) {
    auto path = MRUList::path();
    FUZZ_CHECK(path.has_value());
    FUZZ_CHECK(base::Files::writeAtomically(*path, bytes).has_value());
    auto list = MRUList::createMRUList();  // rewrites a plain list encrypted
    (void)MRUList::isAutoLoginEnabled(list);
    (void)MRUList::firstRealmId(list);
    if (list) (void)MRUList::merge(*list, base::Dictionary{{"RealmID", base::Value("1")}});
    MRUList::deleteMRUList();
}

// The token record is a keychain item of the authorization client (not exported by its library: it is
// reached through the client, as the application reaches it).
void tokenRecord(const base::Data& bytes) {
    security::KeychainItem item;
    item.service = "Tavrik ID (fuzz-0)";
    item.account = "oauth.zelkara-online.example-fuzz-0";
    item.data = bytes;
    if (!security::Keychain::defaultKeychain().add(std::move(item))) return;
    static const auto server = net::URL::parse("https://oauth.zelkara-online.example/");
    auto client = TavrikAuthorizationClient::make(server, std::string("fuzz"), std::nullopt, 0);
    FUZZ_CHECK(client != nullptr);
    (void)client->authorizationState();
    (void)client->hasUsername();
    (void)client->hasValidAccessToken();
    (void)client->hasValidRefreshToken();
    (void)client->webRequestAuthorizationHeaders();
    if (auto object = TavrikSimpleSecureStore::unarchiveSingleObject(bytes)) writesBack(*object);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The client's files live under $HOME and its keys in the keychain: both scratch.
    char home[] = "/tmp/zk-fuzz-home-XXXXXX";
    FUZZ_CHECK(mkdtemp(home) != nullptr);
    setenv("HOME", home, 1);
    unsetenv("XDG_DATA_HOME");
    FUZZ_CHECK(ZKPAppContext::applicationSupportDirectory().has_value());
    (void)base::Files::createDirectory(*ZKPAppContext::applicationSupportDirectory(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const base::Data bytes(data, size);
    security::Keychain::setDefaultStore(std::make_shared<security::MemoryKeychainStore>());
    if (auto root = base::Unarchiver::unarchivedObject(bytes)) {
        writesBack(*root);
        favourites(*root);
    }
    for (const base::Class* cls : archivedClasses())
        if (auto object = base::Unarchiver::unarchivedObjectOfClass(cls->name(), bytes)) writesBack(*object);
    recentCompanies(bytes);
    tokenRecord(bytes);
    return 0;
}
