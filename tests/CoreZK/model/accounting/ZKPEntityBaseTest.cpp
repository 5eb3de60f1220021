/*
 * Exercises the behaviour that accounting entities share: class names, identity, equality,
 * copying, archiving, and the JSON and XML forms. Small entity classes defined here stand for the
 * cases that matter, namely names derived from the class, names registered by hand and names
 * inherited from a parent. Much of the data comes from one fully set card, whose values are
 * followed through a copy and through an archive. The tests of made-up server data run on a
 * virtual clock, so the times they expect are exact.
 */
#include "model/accounting/ZKPEntityBase.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Unarchiver.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPListEntity.h"
#include "xml/ZKPObjectXMLMapping.h"

// Entity classes of the tests: a list kind whose name ends in "s", a subclass of it, a kind that names
// itself and a subclass inheriting that name.
class ZKPGiftCards : public ZKPListEntity {
public:
    static const base::Class& runtimeClass;
};
class ZKPGiftCardsExtra : public ZKPGiftCards {
public:
    static const base::Class& runtimeClass;
};
class ZKPNamedKind : public ZKPEntityBase {
public:
    static const base::Class& runtimeClass;
};
class ZKPNamedKindChild : public ZKPNamedKind {
public:
    static const base::Class& runtimeClass;
};
class ZKPConcurrentKinds : public ZKPEntityBase {
public:
    static const base::Class& runtimeClass;
};

// The builder is given the class, its parent and the name as text. The entity names are derived
// from that text, so a different spelling here changes what the name tests see.
const base::Class& ZKPGiftCards::runtimeClass = base::ClassBuilder<ZKPGiftCards, ZKPListEntity>("ZKPGiftCards");
const base::Class& ZKPGiftCardsExtra::runtimeClass =
    base::ClassBuilder<ZKPGiftCardsExtra, ZKPGiftCards>("ZKPGiftCardsExtra");
const base::Class& ZKPNamedKind::runtimeClass = base::ClassBuilder<ZKPNamedKind, ZKPEntityBase>("ZKPNamedKind");
const base::Class& ZKPNamedKindChild::runtimeClass =
    base::ClassBuilder<ZKPNamedKindChild, ZKPNamedKind>("ZKPNamedKindChild");
const base::Class& ZKPConcurrentKinds::runtimeClass =
    base::ClassBuilder<ZKPConcurrentKinds, ZKPEntityBase>("ZKPConcurrentKinds");

namespace {

// Registration runs as the initializer of this constant, so the names are in place before a test
// body asks for them. Nothing reads the constant itself, hence the attribute. ZKPNamedKindChild is
// left unregistered on purpose of the inheritance case.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPNamedKind", {.entityType = "named_kind", .v3EntityType = "Kind"});

base::Date at(double seconds) { return base::Date(seconds); }

// Records the keys a coder is given, in order.
class KeyRecorder : public base::Coder {
public:
    // Values are dropped and only the key is kept; a nested object counts as one key, because
    // nothing here descends into it.
    void encodeObject(const base::Value&, std::string_view key) override { keys.emplace_back(key); }
    void encodeBool(bool, std::string_view key) override { keys.emplace_back(key); }
    void encodeInt32(std::int32_t, std::string_view key) override { keys.emplace_back(key); }
    // A list rather than a set, so that a changed order or a key written twice fails the
    // comparison.
    std::vector<std::string> keys;
};

// Gives the fields values that differ from those of a new card, such as deleted true and active
// false, so that a field lost on the way shows up as its default.
std::shared_ptr<ZKPGiftCards> fullCard() {
    auto card = std::make_shared<ZKPGiftCards>();
    card->setInternalId("12");
    card->setCreateTime(at(1000));
    card->setLastUpdateTime(at(2000));
    card->setIsDeleted(true);
    card->setSyncToken("4");
    card->setCreateOperationId("ABC");
    card->setName("Holiday card");
    card->setIsActive(false);
    auto state = std::make_shared<ZKPEntityState>();
    state->setStateCode(3);
    card->setState(state);
    return card;
}

}  // namespace

// Derived names drop the "ZKP" prefix. The entity type then lowers its first letter, while the v3
// name keeps the capital and loses a final "s": ZKPGiftCards gives "giftCards" and "GiftCard".
// ZKPGiftCardsExtra has its "s" inside the name and keeps it.
TEST(ZKPEntityBaseTest, ClassNamesDerivedOrGiven) {
    struct Case {
        const base::Class& cls;
        const char* entityType;
        const char* v3EntityType;
    };
    const Case cases[] = {
        {ZKPGiftCards::runtimeClass, "giftCards", "GiftCard"},
        {ZKPGiftCardsExtra::runtimeClass, "giftCardsExtra", "GiftCardsExtra"},
        {ZKPListEntity::runtimeClass, "listEntity", "ListEntity"},
        {ZKPNamedKind::runtimeClass, "named_kind", "Kind"},
        {ZKPNamedKindChild::runtimeClass, "named_kind", "Kind"},  // inherited like a class operation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPEntityBase::entityType(c.cls), c.entityType) << c.cls.name();
        EXPECT_EQ(ZKPEntityBase::v3EntityType(c.cls), c.v3EntityType) << c.cls.name();
    }
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPGiftCards>(), "giftCards");
    EXPECT_EQ(ZKPGiftCardsExtra().v3EntityType(), "GiftCardsExtra");  // the receiver's own class
}

// No other test in this file asks for the names of ZKPConcurrentKinds, so the first lookup happens
// inside the two threads. Using that class elsewhere could fill the cache early and leave the race
// untested.
TEST(ZKPEntityBaseTest, ClassNameCacheServesConcurrentFirstCalls) {
    // Sized before the threads start, since growing the vector while both write to it would be a
    // data race. The first thread fills slots 0 to 199 and the second 200 to 399, so no lock is
    // needed.
    std::vector<std::string> seen(2 * 200);
    auto ask = [&](std::size_t from) {
        for (std::size_t i = 0; i < 200; ++i)
            seen[from + i] = ZKPEntityBase::entityType(ZKPConcurrentKinds::runtimeClass) + "/" +
                             ZKPEntityBase::v3EntityType(ZKPConcurrentKinds::runtimeClass);
    };
    std::thread first(ask, 0), second(ask, 200);
    // Both threads must have ended before the results are read.
    first.join();
    second.join();
    for (const auto& s : seen) EXPECT_EQ(s, "concurrentKinds/ConcurrentKind");
}

TEST(ZKPEntityBaseTest, HollowInstanceOfAListKindIsActiveWithOnlyTheId) {
    // Without an id there is nothing to stand for, so the result is null and not an empty entity.
    EXPECT_EQ(ZKPEntityBase::hollowInstanceWithId<ZKPGiftCards>(std::nullopt), nullptr);
    auto hollow = ZKPEntityBase::hollowInstanceWithId<ZKPGiftCards>("42");
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->objectClass(), &ZKPGiftCards::runtimeClass);
    EXPECT_EQ(hollow->internalId(), "42");
    EXPECT_TRUE(hollow->isActive());
    // One check covers all the unset members; the active flag is left out because a list kind
    // starts as active.
    EXPECT_FALSE(hollow->name() || hollow->createTime() || hollow->lastUpdateTime() || hollow->syncToken() ||
                 hollow->state() || hollow->createOperationId() || hollow->isDeleted());
    EXPECT_FALSE(hollow->hasDetails());
}

TEST(ZKPEntityBaseTest, OneStoredIdBehindThreeNames) {
    ZKPEntityBase entity;
    entity.setExternalId("7");
    EXPECT_EQ(entity.internalId(), "7");
    EXPECT_EQ(entity.entityId(), "7");
    entity.setEntityId("8");
    EXPECT_EQ(entity.externalId(), "8");
    // Access by key goes to the same stored id as the setters: "9" written as externalId is read
    // back as internalId.
    EXPECT_TRUE(entity.setValueForKey(base::Value("9"), "externalId"));
    EXPECT_EQ(entity.valueForKey("internalId"), base::Value("9"));
}

// When both times are present they decide alone: 101 after 100 is an update even with token "0",
// and equal times are none even with token "3". If a time is missing the token decides, where "3"
// means updated, while "0", no token and the non-numeric "abc" do not.
TEST(ZKPEntityBaseTest, HasBeenUpdated) {
    struct Case {
        std::optional<base::Date> created, updated;
        std::optional<std::string> token;
        bool expected;
    };
    const Case cases[] = {
        {at(100), std::nullopt, "0", false}, {at(100), std::nullopt, "3", true},
        {at(100), at(101), "0", true},       {at(100), at(100), "3", false},  // both times decide
        {std::nullopt, std::nullopt, std::nullopt, false}, {std::nullopt, std::nullopt, "abc", false},
    };
    for (const auto& c : cases) {
        ZKPEntityBase entity;
        entity.setCreateTime(c.created);
        entity.setLastUpdateTime(c.updated);
        entity.setSyncToken(c.token);
        EXPECT_EQ(entity.hasBeenUpdated(), c.expected) << c.token.value_or("(none)");
    }
}

TEST(ZKPEntityBaseTest, EqualityByIdAndKind) {
    ZKPGiftCards a, b;
    // Two entities without ids are unequal, although an entity still equals itself.
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_TRUE(a.isEqual(a));
    // Entities without an id share one hash value. That is allowed, since equal hashes do not have
    // to mean equal objects.
    EXPECT_EQ(a.hash(), 31u);
    EXPECT_EQ(b.hash(), 31u);

    ZKPGiftCardsExtra extra;
    a.setInternalId("5");
    extra.setInternalId("5");
    EXPECT_TRUE(a.isEqual(extra));   // a subclass instance with the id
    EXPECT_FALSE(extra.isEqual(a));  // not the other way round
    // As a equals extra, their hashes have to agree, so the hash must not depend on the class.
    EXPECT_EQ(a.hash(), extra.hash());
    b.setInternalId("6");
    EXPECT_FALSE(a.isEqual(b));
    ZKPNamedKind other;
    other.setInternalId("5");
    EXPECT_FALSE(a.isEqual(other));
    // An object that is no entity at all has to be refused as well, not only another entity kind.
    EXPECT_FALSE(a.isEqual(ZKPEntityState()));
}

TEST(ZKPEntityBaseTest, CopyIsOfTheReceiversClassWithoutState) {
    auto card = fullCard();
    // The copy comes back under a more general type; the cast and the class check show that a gift
    // card was really made.
    auto copied = std::dynamic_pointer_cast<ZKPGiftCards>(card->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->objectClass(), &ZKPGiftCards::runtimeClass);
    EXPECT_EQ(copied->internalId(), "12");
    EXPECT_EQ(copied->createTime(), at(1000));
    EXPECT_EQ(copied->lastUpdateTime(), at(2000));
    EXPECT_TRUE(copied->isDeleted());
    EXPECT_EQ(copied->syncToken(), "4");
    EXPECT_EQ(copied->createOperationId(), "ABC");
    // The state is the one member of the full card that a copy leaves behind; the create operation
    // id is carried over unchanged.
    EXPECT_EQ(copied->state(), nullptr);
    EXPECT_EQ(copied->name(), "Holiday card");
    EXPECT_FALSE(copied->isActive());
}

TEST(ZKPEntityBaseTest, V3BaseMembers) {
    ZKPEntityBase fresh;
    // "sparse" is written even for an empty entity, while "Id" and "SyncToken" appear once they
    // have a value.
    EXPECT_EQ(fresh.toV3Dictionary(), (base::Dictionary{{"sparse", false}}));
    fresh.setInternalId("12");
    fresh.setSyncToken("4");
    EXPECT_EQ(fresh.toV3Dictionary(), (base::Dictionary{{"Id", "12"}, {"sparse", false}, {"SyncToken", "4"}}));

    // A list entity adds its active flag even when nobody set it, but leaves out a missing name.
    const base::Dictionary listBody = ZKPGiftCards().toV3Dictionary();
    EXPECT_EQ(listBody, (base::Dictionary{{"sparse", false}, {"Active", true}}));
    EXPECT_FALSE(listBody.contains("Name"));
    EXPECT_TRUE(listBody.get("Active").isBool());
}

TEST(ZKPEntityBaseTest, ArchiveKeysInOrderAndRoundTrip) {
    auto card = fullCard();
    KeyRecorder recorder;
    card->encodeWithCoder(recorder);
    // The single stored id is written under two keys, and the keys of the list entity follow those
    // of the base. Decoders of existing archives depend on these spellings.
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"internalId", "externalId", "createTime", "lastUpdateTime",
                                                       "isDeleted", "syncToken", "state", "createOperationId",
                                                       "name", "isActive"}));

    auto data = base::Archiver::archivedData(base::Value(card));
    ASSERT_TRUE(data.has_value());
    auto decoded = base::Unarchiver::unarchivedObjectOfClass<ZKPGiftCards>(*data);
    ASSERT_TRUE(decoded.has_value());
    const auto& d = *decoded;
    EXPECT_EQ(d->internalId(), "12");
    EXPECT_EQ(d->createTime(), at(1000));
    EXPECT_EQ(d->lastUpdateTime(), at(2000));
    EXPECT_TRUE(d->isDeleted());
    EXPECT_EQ(d->syncToken(), "4");
    EXPECT_EQ(d->createOperationId(), "ABC");
    // Unlike a copy, an archive keeps the state.
    ASSERT_NE(d->state(), nullptr);
    EXPECT_EQ(d->state()->stateCode(), 3);
    EXPECT_EQ(d->name(), "Holiday card");
    EXPECT_FALSE(d->isActive());
}

TEST(ZKPEntityBaseTest, FudgingFollowsTheVirtualClock) {
    base::Clock::VirtualScope clock(at(1'700'000'000));
    ZKPEntityBase stored;
    stored.setInternalId("12");
    stored.setSyncToken("4");
    // An entity that has an id is treated as an update: the id stays, the token goes from "4" to
    // "5" and only the update time is set.
    stored.fudgeServerData();
    EXPECT_EQ(stored.internalId(), "12");
    EXPECT_EQ(stored.syncToken(), "5");
    EXPECT_EQ(stored.lastUpdateTime(), at(1'700'000'000));
    EXPECT_FALSE(stored.createTime());

    ZKPEntityBase created;
    // Moving the clock on by 60 seconds tells the two entities apart: this one gets times ending
    // in 060, while the stored one keeps 000.
    base::Clock::advance(60);
    created.fudgeServerData();
    // Without an id the entity is treated as newly created: it gets an id of 32 upper-case hex
    // digits, token "0" and both times.
    ASSERT_TRUE(created.internalId());
    EXPECT_EQ(created.internalId()->size(), 32u);
    EXPECT_EQ(created.internalId()->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(created.syncToken(), "0");
    EXPECT_EQ(created.createTime(), at(1'700'000'060));
    EXPECT_EQ(created.lastUpdateTime(), at(1'700'000'060));

    base::Dictionary body;
    stored.fudgeServerJSONData(body);
    const base::Dictionary* meta = body.get("MetaData").asDictionary();
    ASSERT_NE(meta, nullptr);
    EXPECT_FALSE(meta->contains("CreateTime"));  // no create time
    // The time comes from the entity and not from the clock, which already stands 60 seconds
    // later. Parsing it back avoids fixing the exact text of the date.
    EXPECT_EQ(parseRFC3339DateTime(meta->get("LastUpdatedTime").stringValue()), at(1'700'000'000));
}

TEST(ZKPEntityBaseTest, CreateOperationIdIsANewToken) {
    ZKPEntityBase entity;
    entity.generateCreateOperationId();
    ASSERT_TRUE(entity.createOperationId());
    EXPECT_EQ(entity.createOperationId()->size(), 32u);
    // Holds a copy of the first token, because the next call replaces the one in the entity.
    const auto first = entity.createOperationId();
    entity.generateCreateOperationId();
    EXPECT_NE(entity.createOperationId(), first);
}

TEST(ZKPEntityBaseTest, XMLMappingOfTheIdentity) {
    auto card = std::make_shared<ZKPGiftCards>();
    card->setInternalId("12");
    card->setSyncToken("4");
    card->setName("Holiday card");
    const std::string xml = getXMLString(card);
    // Searching for fragments leaves the order of attributes and any extra output free. Id and
    // token are attributes, whereas the name is a child element.
    EXPECT_NE(xml.find("<giftCards"), std::string::npos) << xml;
    EXPECT_NE(xml.find("id=\"12\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("syncToken=\"4\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<name>Holiday card</name>"), std::string::npos) << xml;

    // Parsing covers what the writing half does not: both flags as attributes, here set against
    // their defaults, and a nested state element.
    auto parsed = std::dynamic_pointer_cast<ZKPGiftCards>(parseXMLData(
        ZKPGiftCards::runtimeClass,
        std::string_view("<giftCards id=\"7\" deleted=\"true\" active=\"false\"><name>Gift</name>"
                         "<entityState stateCode=\"2\" messageDesc=\"ok\"/></giftCards>")));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->internalId(), "7");
    EXPECT_TRUE(parsed->isDeleted());
    EXPECT_FALSE(parsed->isActive());
    EXPECT_EQ(parsed->name(), "Gift");
    ASSERT_NE(parsed->state(), nullptr);
    EXPECT_EQ(parsed->state()->stateCode(), 2);
    EXPECT_EQ(parsed->state()->messageDescription(), "ok");
}

TEST(ZKPEntityBaseTest, Descriptions) {
    ZKPGiftCards card;
    card.setInternalId("3");
    card.setName("Gift");
    // The plain description of a card is the base one, without name or active flag; the debug
    // description puts the list members in front of it. The one stored id is printed under both of
    // its names.
    EXPECT_EQ(card.description(),
              "#ZKPEntityBase: [internalId=3; externalId=3; createTime=(null); lastUpdateTime=(null); "
              "syncToken=(null); isDeleted=NO; state=(null)]");
    EXPECT_EQ(card.debugDescription(), "#ZKPListEntity: [name=Gift; isActive=YES]:" + card.description());
    EXPECT_EQ(ZKPEntityState().description(),
              "<#ZKPEntityState messageCode=0; messageDescription=(null); stateCode=0; stateDescription=(null); "
              "isError=0; syncDate=(null)>");
}
