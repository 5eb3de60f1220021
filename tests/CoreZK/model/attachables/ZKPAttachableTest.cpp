/*
 * Exercises attachables, files that are linked to other entities, from plain fields up to
 * downloads and copies. The first tests work on bare objects: names, cache keys, associations,
 * serialised forms and the expiry of temporary links. The later ones use a fixture that stores
 * attachables in the company cache and gives the data manager recording fetchers, so a link
 * request waits until the test completes or fails it. Image bytes come from the image cache or a
 * local test service, and answers reach a requester that notes them as texts in order of arrival.
 * Link expiry also depends on a stored clock delta and a last seen expiry outside the objects, so
 * tests have to reset both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/RecordingDataFetcher.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/PropertyList.h"
#include "base/TimeZone.h"
#include "base/Unarchiver.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/TrustSettings.h"
#include "net/WQImageCache.h"
#include "support/TestService.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

using Text = std::optional<std::string>;

// The category is set only when one is given, so the constructor's empty text stays in place
// otherwise. A test that needs an unset category has to call setCategory itself.
std::shared_ptr<ZKPAttachable> attachable(Text fileName = std::nullopt, Text category = std::nullopt,
                                          Text contentType = std::nullopt) {
    auto made = std::make_shared<ZKPAttachable>();
    made->setFileName(std::move(fileName));
    if (category) made->setCategory(std::move(category));
    made->setContentType(std::move(contentType));
    return made;
}

// A link target needs no more than an id here, as the entity type "Customer" comes from the class.
std::shared_ptr<ZKPCustomer> customer(const std::string& id) {
    auto made = std::make_shared<ZKPCustomer>();
    made->setInternalId(id);
    return made;
}

// Records what an attachable tells its link and data requesters.
class Requester : public ZKPAttachableTemporaryDownloadUriFetcherDelegate,
                  public ZKPAttachableDataFetcherDelegate {
public:
    // The flag separates a link that had to be fetched from one that was already cached, and the
    // tests compare that difference by text.
    void validTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>&,
                                                         bool isNewValue) override {
        events.push_back(isNewValue ? "valid new" : "valid cached");
    }
    void noValidTemporaryDownloadUriAvailableForAttachable(
        const std::shared_ptr<ZKPAttachableInterface>&) override {
        events.push_back("no valid");
    }
    void attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>&,
                                  const std::optional<base::Data>& data) override {
        // The bytes become part of the event, so one comparison checks both content and order. The
        // length is passed because the bytes need not end in a zero.
        events.push_back(data ? "data " +
                                    std::string(reinterpret_cast<const char*>(data->bytes()), data->length())
                              : "no data");
    }
    void attachableDataDownloadedSuccessful(const std::shared_ptr<ZKPAttachableInterface>&,
                                            bool successful) override {
        // This event follows the data event, so a complete answer to a data request is two
        // entries. Tests that wait for a download therefore wait for a size of 2.
        events.push_back(successful ? "YES" : "NO");
    }
    // Entries pile up over the life of the requester, so a test with several scenarios clears the
    // list between them.
    std::vector<std::string> events;
};

}  // namespace

// ---- Kinds, names and keys

TEST(ZKPAttachableTest, ANewAttachableIsBlank) {
    // A new attachable has an empty category and an empty cache key, but its association list is
    // unset and not merely empty. The V3 body keeps the same distinction.
    ZKPAttachable blank;
    EXPECT_EQ(blank.category(), "");
    EXPECT_FALSE(blank.hasAttachment());
    EXPECT_FALSE(blank.isImageAttachable());
    EXPECT_EQ(blank.cacheKey(), "");
    EXPECT_FALSE(blank.associations());
    EXPECT_EQ(blank.v3EntityType(), "Attachable");
    EXPECT_EQ(blank.entityType(), "attachable");
    EXPECT_EQ(getXMLElementName(ZKPAttachable::runtimeClass), "Attachable");
    EXPECT_EQ(ZKPAttachable::noteMaxContentLength(), 2000);
}

// A category that is set and not empty decides alone, so "Image" with a PDF content type is an
// image and "Document" with image/png is not. The content type counts only when the category is
// empty or unset, and image/gif is not accepted even then.
TEST(ZKPAttachableTest, ImagesByCategoryElseByContentType) {
    const struct {
        Text category, contentType;
        bool image;
    } cases[] = {
        {"", "image/png", true},
        {"Document", "image/png", false},
        {"Image", "application/pdf", true},
        {"Receipt", std::nullopt, true},
        {std::nullopt, "image/jpeg", true},
        {std::nullopt, "image/gif", false},
        {"Signature", "image/png", false},
    };
    for (const auto& c : cases) {
        auto one = attachable("a", std::nullopt, c.contentType);
        // Set here because the helper skips an unset category, and the rows with no category would
        // otherwise run with the empty text.
        one->setCategory(c.category);
        EXPECT_EQ(one->isImageAttachable(), c.image)
            << c.category.value_or("-") << " " << c.contentType.value_or("-");
    }
    EXPECT_TRUE(attachable("a", "Signature")->isSignatureAttachable());
    EXPECT_FALSE(attachable("a", "Image")->isSignatureAttachable());
}

// Both conditions must hold, ignoring case: the name begins with the phrase and the content type
// is PDF. The second row has the phrase inside the name instead of at the start and fails for that
// reason.
TEST(ZKPAttachableTest, SignedPDFByNamePrefixAndContentTypeInAnyCase) {
    TransactionModelHarness harness;
    const struct {
        Text name, contentType;
        bool signedPDF;
    } cases[] = {
        {"signed transaction 1001.pdf", "APPLICATION/PDF", true},
        {"My Signed Transaction.pdf", "application/pdf", false},
        {"Signed Transaction.png", "image/png", false},
        {"", "application/pdf", false},
        {std::nullopt, "application/pdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachable(c.name, "Document", c.contentType)->isSignedPDF(), c.signedPDF)
            << c.name.value_or("-");
}

TEST(ZKPAttachableTest, FileBytesNameTheFileFromTheLocalTimeWithThePatternAsWritten) {
    // The clock stands still at a fraction of .25, which is what makes the last two digits of the
    // generated name predictable.
    base::Clock::VirtualScope clock(base::Date(1700000000.25));  // 2023-11-14 22:13:20.25 UTC
    // The name uses local time, so the zone is fixed to keep the hour at 22 on any machine.
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    auto receipt = attachable(std::nullopt, "Receipt", "image/png");
    receipt->setTempDownloadUri("https://x/f");
    // Storing bytes has side effects: it generates the name from category, time and content type,
    // sets the size to 5 and drops the temporary link. Tests that want other values have to set
    // them after the bytes.
    receipt->setFileData(base::Data::fromString("12345"));
    // yyyy MM dd HH MM SS: the month twice, then the hundredths of the second.
    EXPECT_EQ(receipt->fileName(),
              "Receipt_2023111422"
              "11"
              "25.png");
    EXPECT_EQ(receipt->size(), 5);
    EXPECT_FALSE(receipt->tempDownloadUri());
    EXPECT_FALSE(receipt->geoLocation());  // no location provider installed
    // Removing the bytes takes the generated name and the size away with them.
    receipt->setFileData(std::nullopt);
    EXPECT_FALSE(receipt->fileName());
    EXPECT_FALSE(receipt->size());
    // The zone is global to the process and has to be put back. The checks above are EXPECTs,
    // which do not leave the test, so a failure among them does not skip this line.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);

    // Without a category the name starts with "note", and without a content type it ends in .jpg.
    // The 14 digits are a year of four and five parts of two.
    EXPECT_TRUE(std::regex_match(ZKPAttachable::generateFilename(std::nullopt, std::nullopt),
                                 std::regex("note_[0-9]{14}\\.jpg")));
    // The unique form has 32 hexadecimal digits, with no category and no time in it. Its argument
    // is the extension, and jpg is used when that is unset.
    const std::string unique = ZKPAttachable::generateUniqueFilename(std::nullopt);
    EXPECT_TRUE(std::regex_match(unique, std::regex("[0-9a-f]{32}\\.jpg"))) << unique;
    EXPECT_TRUE(ZKPAttachable::generateUniqueFilename("pdf").ends_with(".pdf"));
}

TEST(ZKPAttachableTest, CacheKeysNameIdSizeAndFileOrTheFileAlone) {
    auto one = attachable("a.jpg");
    EXPECT_EQ(one->cacheKey(), "a.jpg");
    EXPECT_EQ(one->cacheKeyForType("thumbnail"), "thumbnail_a.jpg");
    // An empty type still adds its underscore, whereas the unset type further down adds nothing.
    EXPECT_EQ(one->cacheKeyForType(""), "_a.jpg");
    EXPECT_EQ(one->getTempCacheKeyForType("large"), "large_a.jpg");
    // Gaining an id changes the key, from a.jpg to 42_1234_a.jpg. Bytes that were stored under the
    // earlier key are therefore not found under the later one.
    one->setInternalId("42");
    one->setSize(1234);
    EXPECT_EQ(one->cacheKey(), "42_1234_a.jpg");
    EXPECT_EQ(one->cacheKeyForType("thumbnail"), "thumbnail_42_1234_a.jpg");
    EXPECT_EQ(one->cacheKeyForType(std::nullopt), "42_1234_a.jpg");
    EXPECT_EQ(ZKPAttachable::cacheKeyForId("42", "thumbnail", 1234, "a.jpg"), "thumbnail_42_1234_a.jpg");
    // The size is given but there is no id, so it is left out and the file name alone forms the
    // key.
    EXPECT_EQ(ZKPAttachable::cacheKeyForId(std::nullopt, "", 1234, "a.jpg"), "a.jpg");
    EXPECT_EQ(ZKPAttachable::getTempCacheKeyForType(std::nullopt, std::nullopt), "");
}

// ---- Associations

TEST(ZKPAttachableTest, AnAssociationAddedTwiceGivesOneAndRemovingAMissingOneChangesNothing) {
    // An add answers the new association, or null when the entity is already linked, is null or
    // has an empty id. The list stays at one entry through the refused adds.
    auto one = attachable("a.jpg", "Image");
    auto linked = customer("7");
    auto first = one->addAssociationForEntity(linked);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->linkedEntityId(), "7");
    EXPECT_EQ(first->linkedEntityType(), "Customer");
    // The attachable has no id in this test, so the association has none to carry.
    EXPECT_FALSE(first->attachableId());
    EXPECT_FALSE(first->includeOnSend());
    EXPECT_FALSE(one->addAssociationForEntity(linked));
    EXPECT_FALSE(one->addAssociationForEntityWithId("", "Invoice"));
    EXPECT_FALSE(one->addAssociationForEntity(nullptr));
    ASSERT_EQ(one->associations()->size(), 1u);
    EXPECT_EQ(one->getAssociationForEntity(linked), first);
    EXPECT_EQ(one->getFirstAssociationToEntityOfClass(ZKPCustomer::runtimeClass, false), first);
    // A look-up needs both id and type to agree: 7 is linked as a Customer, so 7 as an Invoice is
    // not found.
    EXPECT_FALSE(one->getAssociationForEntityWithId("7", "Invoice"));

    EXPECT_FALSE(one->removeAssociationForEntityWithId("8", "Customer"));
    EXPECT_EQ(one->associations()->size(), 1u);
    EXPECT_TRUE(one->removeAssociationForEntity(linked));
    // Removing the last association leaves an empty list, not an unset one.
    EXPECT_TRUE(one->associations()->empty());
    EXPECT_FALSE(one->removeAssociationForEntity(nullptr));
}

// An update is required when four things hold together: a file name, an image or signature
// category, the sync token "0" and a link to the entity. The first two rows meet them all, and
// each of the others breaks one.
TEST(ZKPAttachableTest, AnUpdateIsRequiredForANeverSyncedImageOrSignatureOfTheEntity) {
    auto linked = customer("7");
    const struct {
        Text fileName, category, syncToken;
        bool linkIt, required;
    } cases[] = {
        {"a.jpg", "Image", "0", true, true},     {"a.jpg", "Signature", "0", true, true},
        {"a.jpg", "Image", "1", true, false},    {std::nullopt, "Image", "0", true, false},
        {"a.pdf", "Document", "0", true, false}, {"a.jpg", "Image", "0", false, false},
    };
    for (const auto& c : cases) {
        auto one = attachable(c.fileName, c.category);
        one->setSyncToken(c.syncToken);
        if (c.linkIt) one->addAssociationForEntity(linked);
        EXPECT_EQ(one->updateRequiredOnAssociatedEntity(linked), c.required)
            << c.fileName.value_or("-") << " " << *c.category << " " << *c.syncToken;
    }
}

TEST(ZKPAttachableAssociationTest, TheV3ObjectXMLArchiveAndACopyThatSharesItsReference) {
    ZKPAttachableAssociation bare;
    EXPECT_FALSE(bare.linkedEntityId());
    EXPECT_FALSE(bare.linkedEntityType());
    // Without a linked id and type the EntityRef entry is left out altogether, while IncludeOnSend
    // is written even when false.
    EXPECT_EQ(base::Value(bare.toV3Dictionary()),
              base::Value(base::Dictionary{{"IncludeOnSend", base::Value(false)}}));
    EXPECT_EQ(bare.v3EntityType(), "AttachableRef");

    auto link = std::make_shared<ZKPAttachableAssociation>();
    // These two ids do not appear in the V3 body below, which has just the linked entity and the
    // send flag.
    link->setInternalId("99");
    link->setAttachableId("5");
    link->setLinkedEntityId("7");
    link->setLinkedEntityType("Invoice");
    link->setIncludeOnSend(true);
    EXPECT_EQ(base::Value(link->toV3Dictionary()),
              base::Value(base::Dictionary{
                  {"EntityRef", base::Value(base::Dictionary{{"type", base::Value("Invoice")},
                                                             {"value", base::Value("7")}})},
                  {"IncludeOnSend", base::Value(true)}}));
    const std::string xml = coreztest::squeezedXML(link);
    EXPECT_NE(xml.find("<AttachableRef"), std::string::npos) << xml;
    // In XML the entity type is an attribute and the id is the element's text, whereas the V3 body
    // has both as dictionary entries.
    EXPECT_NE(xml.find(R"(<EntityRef type="Invoice">7</EntityRef>)"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("deleted="), std::string::npos) << xml;

    // The copy drops the association's own id but shares the linked entity object with the source.
    // A later change of the linked id through the source, from 7 to 8, is therefore seen through
    // the copy as well.
    auto copy = std::static_pointer_cast<ZKPAttachableAssociation>(link->copy());
    EXPECT_FALSE(copy->internalId());
    EXPECT_EQ(copy->attachableId(), "5");
    EXPECT_TRUE(copy->includeOnSend());
    EXPECT_EQ(copy->linkedEntity(), link->linkedEntity());
    link->setLinkedEntityId("8");
    EXPECT_EQ(copy->linkedEntityId(), "8");

    // Archived after the change above, so 8 is the value to expect. The archive also keeps the
    // association's own id, which the V3 body does not.
    auto archived = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(link)));
    ASSERT_TRUE(archived);
    auto back = base::Unarchiver::unarchivedObjectOfClass<ZKPAttachableAssociation>(*archived);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->internalId(), "99");
    EXPECT_EQ((*back)->linkedEntityId(), "8");
    EXPECT_EQ((*back)->linkedEntityType(), "Invoice");
    EXPECT_TRUE((*back)->includeOnSend());
    // The base part of the text comes from a qualified call, which is not virtual, on the same
    // object. The expectation thus holds whatever that part contains.
    EXPECT_EQ((*back)->description(),
              base::format(
                  "<#ZKPAttachableAssociation %@; attachableId=5; linkedEntityId=8; linkedEntityType=Invoice "
                  "includeOnSend=1>",
                  static_cast<const ZKPEntityBase&>(**back).ZKPEntityBase::description()));
}

// ---- Serialisations and copies

TEST(ZKPAttachableTest, TheV3BodyWritesTheLocationAsTextOrINVALIDAndLeavesOutWhatIsMissing) {
    // A location within range is written as text with six decimals. One at 1000 and 1000 is
    // written as the word INVALID for both values, and a missing location writes neither key.
    const struct {
        const char* name;
        std::shared_ptr<ZKPGeoLocation> location;
        Text latitude, longitude;
    } cases[] = {
        {"valid", std::make_shared<ZKPGeoLocation>(12.5, -3.25), "12.500000", "-3.250000"},
        {"invalid", std::make_shared<ZKPGeoLocation>(1000, 1000), "INVALID", "INVALID"},
        {"none", nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto one = attachable("a.jpg", "Image", "image/jpeg");
        one->setInternalId("5");
        one->setSize(10);
        one->setGeoLocation(c.location);
        const base::Dictionary body = one->toV3Dictionary();
        // Answers nothing both for a missing key and for a value that is not text. That is why the
        // presence of Lat is checked separately below.
        auto text = [&](std::string_view key) -> Text {
            const auto* value = body.find(key);
            return value && value->asString() ? Text(*value->asString()) : std::nullopt;
        };
        EXPECT_EQ(text("Lat"), c.latitude);
        EXPECT_EQ(text("Long"), c.longitude);
        EXPECT_EQ(body.contains("Lat"), c.location != nullptr);
        EXPECT_EQ(text("Id"), "5");
        EXPECT_EQ(text("FileName"), "a.jpg");
        // The size is written as a number, unlike the coordinates.
        EXPECT_EQ(*body.find("Size"), base::Value(std::int64_t{10}));
        EXPECT_FALSE(body.contains("Note"));
        EXPECT_FALSE(body.contains("AttachableRef"));
    }
    auto linked = attachable("a.jpg");
    // An association list that is set but empty is written as an empty array. The unset list in
    // the loop above wrote no key at all, so the two states give different bodies.
    linked->setAssociations(ZKPAttachable::Associations{});
    EXPECT_EQ(*linked->toV3Dictionary().find("AttachableRef"), base::Value(base::Array{}));
    linked->addAssociationForEntityWithId("7", "Invoice");
    const base::Dictionary withLink = linked->toV3Dictionary();
    const auto* refs = withLink.find("AttachableRef");
    ASSERT_TRUE(refs && refs->asArray() && refs->asArray()->size() == 1);
}

TEST(ZKPAttachableTest, TheXMLFormHasTheChildrenTheNamespaceAndTheAssociations) {
    auto one = attachable("a.jpg", "Image", "image/jpeg");
    one->setInternalId("5");
    one->setNote("n");
    one->setGeoLocation(std::make_shared<ZKPGeoLocation>(1.5, 2.5));
    one->addAssociationForEntityWithId("7", "Invoice");
    const std::string xml = coreztest::squeezedXML(one);
    // The XML has the plain coordinates 1.5 and 2.5, without the padding to six decimals that the
    // V3 body uses.
    for (const char* part :
         {"<Attachable", R"(xmlns="http://schema.zelkara.com/finance/v3")", "<Note>n</Note>",
          "<FileName>a.jpg</FileName>", "<Category>Image</Category>", "<Lat>1.5</Lat>", "<Long>2.5</Long>",
          R"(<AttachableRef><EntityRef type="Invoice">7</EntityRef>)"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    EXPECT_EQ(xml.find("deleted="), std::string::npos) << xml;
    // Clearing the location removes the element as a whole, so no empty Lat stays behind.
    one->setGeoLocation(nullptr);
    const std::string withoutLocation = coreztest::squeezedXML(one);
    EXPECT_EQ(withoutLocation.find("<Lat"), std::string::npos) << withoutLocation;

    // Reads the form back: the id attribute becomes the internal id, Size and the coordinates
    // become numbers, and the nested reference gives an association with its type from the
    // attribute and its id from the text.
    auto read = std::dynamic_pointer_cast<ZKPAttachable>(parseXMLData(
        ZKPAttachable::runtimeClass,
        std::string_view(
            R"(<Attachable id="9"><FileName>b.png</FileName><Size>3</Size><Lat>4.5</Lat><Long>6</Long>)"
            R"(<AttachableRef><EntityRef type="Customer">2</EntityRef></AttachableRef></Attachable>)")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->internalId(), "9");
    EXPECT_EQ(read->fileName(), "b.png");
    EXPECT_EQ(read->size(), 3);
    EXPECT_EQ(read->latitude(), 4.5);
    EXPECT_EQ(read->longitude(), 6);
    ASSERT_TRUE(read->associations() && read->associations()->size() == 1);
    EXPECT_EQ(read->associations()->front()->linkedEntityId(), "2");
    EXPECT_EQ(read->associations()->front()->linkedEntityType(), "Customer");
}

TEST(ZKPAttachableTest, UnarchivingSetsTheBytesFirstSoTheArchivedFieldsWin) {
    auto one = attachable(std::nullopt, "Receipt", "image/jpeg");
    one->setInternalId("5");
    // This generates a name, sets the size to 3 and clears the temporary link, so the name, 77 and
    // the link are set afterwards. Reading the archive faces the same effect: if the bytes were
    // restored last, the size would come back as 3 and the link would be gone.
    one->setFileData(base::Data::fromString("abc"));
    one->setFileName("kept.jpg");
    one->setSize(77);
    one->setTempDownloadUri("https://x/kept");
    one->setThumbnailData(base::Data::fromString("t"));
    one->setGeoLocation(std::make_shared<ZKPGeoLocation>(1, 2));
    one->addAssociationForEntityWithId("7", "Invoice");
    // The flag belongs to a request in progress, and the check at the end shows that it does not
    // survive archiving.
    one->setIsFetchingTempDownloadUri(true);
    auto archived = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(one)));
    ASSERT_TRUE(archived);
    auto back = base::Unarchiver::unarchivedObjectOfClass<ZKPAttachable>(*archived);
    ASSERT_TRUE(back && *back);
    const auto& read = **back;
    EXPECT_EQ(read.internalId(), "5");
    EXPECT_EQ(read.fileData(), base::Data::fromString("abc"));
    EXPECT_EQ(read.thumbnailData(), base::Data::fromString("t"));
    EXPECT_EQ(read.fileName(), "kept.jpg");
    EXPECT_EQ(read.size(), 77);
    EXPECT_EQ(read.tempDownloadUri(), "https://x/kept");
    EXPECT_EQ(read.latitude(), 1);
    EXPECT_EQ(read.category(), "Receipt");
    ASSERT_TRUE(read.associations() && read.associations()->size() == 1);
    EXPECT_EQ(read.associations()->front()->linkedEntityId(), "7");
    EXPECT_FALSE(read.isFetchingTempDownloadUri());
}

TEST(ZKPAttachableTest, ACopyKeepsTheSourcesValuesAndCopiesTheLinks) {
    auto one = attachable(std::nullopt, "Image", "image/jpeg");
    one->setInternalId("42");
    // The size set below differs from the 3 bytes stored here. The copy has to report 1234 and the
    // source's name, which it would lose if its bytes were set after them.
    one->setFileData(base::Data::fromString("abc"));
    one->setFileName("source.jpg");
    one->setSize(1234);
    one->setGeoLocation(std::make_shared<ZKPGeoLocation>(1, 2));
    auto copy = std::static_pointer_cast<ZKPAttachable>(one->copy());
    // An attachable's copy keeps the internal id, unlike the copy of an association.
    EXPECT_EQ(copy->internalId(), "42");
    EXPECT_EQ(copy->fileName(), "source.jpg");
    EXPECT_EQ(copy->size(), 1234);
    EXPECT_EQ(copy->fileData(), base::Data::fromString("abc"));
    ASSERT_TRUE(copy->geoLocation());
    // The location is duplicated rather than shared, so moving one does not move the other.
    EXPECT_NE(copy->geoLocation(), one->geoLocation());
    // The source had no association list at all, but its copy has an empty one.
    ASSERT_TRUE(copy->associations());
    EXPECT_TRUE(copy->associations()->empty());

    one->addAssociationForEntityWithId("7", "Invoice");
    copy = std::static_pointer_cast<ZKPAttachable>(one->copy());
    ASSERT_EQ(copy->associations()->size(), 1u);
    // The links are new objects too, with the same linked id.
    EXPECT_NE(copy->associations()->front(), one->associations()->front());
    EXPECT_EQ(copy->associations()->front()->linkedEntityId(), "7");
}

// ---- Temporary links

TEST(ZKPAttachableTest, TheExpiryIsTheExpiresPairOfTheQuery) {
    // An expiry of 0 means that none could be read, and the two causes are judged differently. A
    // link without a usable Expires pair counts as not expired, while an empty or missing link
    // counts as expired. "Expires=1=2" gives 0 as well, since it is not a plain pair.
    const struct {
        Text link;
        double expiry;
        bool expired;
    } cases[] = {
        {"https://h/f?AWSAccessKeyId=k&Expires=1000&Signature=s", 1000, true},
        {"https://h/f?Expires=1000", 1000, true},
        {"https://h/f?Signature=s", 0, false},
        {"https://h/f?Expires=abc", 0, false},
        {"https://h/f?Expires=1=2", 0, false},
        {"", 0, true},
        {std::nullopt, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPAttachable::expirationTimeFromTemporaryDownloadUri(c.link), c.expiry)
            << c.link.value_or("-");
        EXPECT_EQ(ZKPAttachable::isTemporaryDownloadUriExpired(c.link), c.expired) << c.link.value_or("-");
    }
}

TEST(ZKPAttachableTest, TheClockDeltaIsStoredOncePerExpiryAndMovesTheExpiryTest) {
    base::Clock::VirtualScope clock(base::Date(100000));
    // The last seen expiry and the delta live outside the attachables, so values left by an
    // earlier test would shift the limits checked here.
    ZKPAttachable::resetLastSeenExpirationTime();
    ZKPUtilities::removePersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA);
    // With no delta, 30 s past the expiry is within the minute's margin; 61 s is not.
    EXPECT_FALSE(ZKPAttachable::isTemporaryDownloadUriExpired("https://h/f?Expires=99970"));
    // The limit is 100000 - 60 = 99940: 99970 lies above it and 99939 below.
    EXPECT_TRUE(ZKPAttachable::isTemporaryDownloadUriExpired("https://h/f?Expires=99939"));

    // The device runs 120 s ahead: a fresh link expires at service time + 900.
    const std::string fresh = "https://h/f?Expires=" + std::to_string(100000 - 120 + 900);
    // The delta is device time plus 900 less the link's expiry. The link expires at 100000 - 120 +
    // 900 = 100780, so 100900 - 100780 gives 120.
    ZKPAttachable::setClockDeltaWithTemporaryDownloadUri(fresh);
    EXPECT_EQ(ZKPAttachable::storedClockDelta(), 120);
    EXPECT_EQ(ZKPUtilities::getPersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA),
              base::Value(120.0));
    base::Clock::advance(50);
    // Measured again now, the same link would give 100050 + 900 - 100780 = 170. The call has no
    // effect because this expiry was already seen, so a link that is read repeatedly does not make
    // the delta grow.
    ZKPAttachable::setClockDeltaWithTemporaryDownloadUri(fresh);
    EXPECT_EQ(ZKPAttachable::storedClockDelta(), 120);
    // Measured against the device time less 120: 100050 - 120 - 60.
    EXPECT_FALSE(ZKPAttachable::isTemporaryDownloadUriExpired("https://h/f?Expires=99870"));
    EXPECT_TRUE(ZKPAttachable::isTemporaryDownloadUriExpired("https://h/f?Expires=99869"));
    // A link without an expiry changes nothing.
    ZKPAttachable::setClockDeltaWithTemporaryDownloadUri("https://h/f");
    EXPECT_EQ(ZKPAttachable::storedClockDelta(), 120);
    // Cleared again so that the delta of 120 does not change how later tests judge their links.
    ZKPAttachable::resetLastSeenExpirationTime();
    ZKPUtilities::removePersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA);
}

// ---- With the company cache, the image cache, the data manager and the local test service

namespace {

// Sets up process-wide singletons, so what SetUp installs has to be undone in TearDown. Downloads
// run on another queue and report through the main queue, which is why the tests pump before they
// read the events.
class AttachableServiceTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The scripted backend reports the network as reachable, so the outcome does not depend on
        // the state of the machine that runs the tests.
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        sys::Reachability::setBackend(reachability);
        ZKPAppContext::sharedInstance()->setLoginStatus(1);
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V3"));
        // The fetchers write into the fixture's own request list. The lambda captures the fixture,
        // so it must not stay installed after the fixture is gone.
        ZKPDataManager::setFetcherFactory([this](std::string_view) -> ZKPDataManager::Fetcher {
            return std::make_shared<datatransfertest::RecordingDataFetcher>(requests);
        });
        // Links to the local service are checked against that service's own CA file. The setting
        // is shared, so TearDown removes it again.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        cache = WQImageCache::sharedInstance();
        ASSERT_TRUE(cache);
    }
    // The order matters. Running downloads end first, then their answers are let through on the
    // main queue, and only after that are the cache and the data manager taken down, so no late
    // callback meets an object that is already gone.
    void TearDown() override {
        ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()
            ->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.1);
        ZKPAppContext::sharedInstance()->setIsRunningDemo(false);
        // The fixture gives up its own pointer before the shared cache is cleaned up, so it does
        // not keep the old cache alive.
        cache.reset();
        WQImageCache::cleanup();
        ZKPDataManager::cleanup();
        // Removes the lambda that holds a pointer to this fixture before the fixture is destroyed.
        ZKPDataManager::setFetcherFactory(nullptr);
        ZKPAppConfig::cleanup();
        sys::Reachability::setBackend(nullptr);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    // Stores the attachable with its links in the company cache and answers it as read back.
    std::shared_ptr<ZKPAttachable> stored(const std::string& id, const std::string& fileName,
                                          const std::string& link, const std::string& category = "Image") {
        // The large file and the thumbnail get the same link. Reading the record back gives the
        // test an attachable as the cache delivers it, with size 5 and sync token 1.
        const std::string record = base::format(
            R"([{"Id":"%@","SyncToken":"1","FileName":"%@","Size":5,"Category":"%@","TempDownloadUri":"%@","ThumbnailTempDownloadUri":"%@"}])",
            id, fileName, category, link, link);
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(ZKPDataAccessor::accessor<ZKPAttachableDA>()->updateEntities(
            accessortest::batch(record), std::nullopt, nullptr, nullptr, &error));
        // Storing took the clock delta from the link (so that it reads as fresh); the tests judge links
        // against the device clock alone.
        ZKPUtilities::removePersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA);
        ZKPAttachable::resetLastSeenExpirationTime();
        return ZKPDataAccessor::accessor<ZKPAttachableDA>()->getAttachableDetailById(id);
    }
    // Gives the names in the order of the requests, so one comparison checks both that the
    // expected request was made and that no other was.
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const auto& request : requests) out.push_back(request.operation);
        return out;
    }

    zktest::TestService service;
    std::vector<datatransfertest::Request> requests;
    std::shared_ptr<sys::ScriptableReachabilityBackend> reachability =
        std::make_shared<sys::ScriptableReachabilityBackend>();
    std::shared_ptr<WQImageCache> cache;
    std::shared_ptr<Requester> requester = std::make_shared<Requester>();
};

// A data-manager client that is an object, as the data manager's copy request hands it on.
class ObjectClient : public base::Object, public datatransfertest::RecordingClient {
public:
    std::string className() const override { return "ZKPAttachableTestClient"; }
};

}  // namespace

TEST_F(AttachableServiceTest, TheCachedLinksAreReadByIdNotFromTheFields) {
    // The link's expiry lies far in the past and it is still returned, so this look-up does not
    // judge expiry.
    auto one = stored("5", "a.jpg", "https://h/large?Expires=1");
    ASSERT_TRUE(one);
    // Changes the object alone, not the stored record. The answers below still give the stored
    // link, and the attachable without an id gets none.
    one->setTempDownloadUri("https://h/other");
    EXPECT_EQ(one->getTempDownloadURIFromCacheForImageType("large"), "https://h/large?Expires=1");
    EXPECT_EQ(one->getTempDownloadURIFromCacheForImageType("thumbnail"), "https://h/large?Expires=1");
    EXPECT_FALSE(attachable("a.jpg")->getTempDownloadURIFromCacheForImageType("large"));
}

TEST_F(AttachableServiceTest, ALinkRequestAnswersFromTheCacheOrAsksTheDataManager) {
    // Without an id: no link.
    auto unsaved = attachable("a.jpg");
    // The answer has already arrived when the call returns, with no pumping, and the fetching flag
    // is not left set.
    unsaved->fetchTemporaryDownloadUriWithDelegate(requester, "large");
    EXPECT_EQ(requester->events, std::vector<std::string>{"no valid"});
    EXPECT_FALSE(unsaved->isFetchingTempDownloadUri());

    // An attachable without a shared owner cannot wait for an answer: no link, at once.
    requester->events.clear();
    // Lives on the stack, so no shared pointer owns it and none can be kept for a later answer.
    ZKPAttachable unowned;
    unowned.setInternalId("5");
    unowned.setFileName("a.jpg");
    unowned.fetchTemporaryDownloadUriWithDelegate(requester, "large");
    EXPECT_EQ(requester->events, std::vector<std::string>{"no valid"});
    EXPECT_TRUE(requests.empty());

    // A valid cached link: at once.
    requester->events.clear();
    // A link without an Expires pair counts as not expired, so it is used as it is and no request
    // is made.
    auto valid = stored("5", "a.jpg", "https://h/f");
    valid->fetchTemporaryDownloadUriWithDelegate(requester, "large");
    EXPECT_EQ(requester->events, std::vector<std::string>{"valid cached"});
    EXPECT_TRUE(requests.empty());

    // An expired one: fresh links of this one attachable, then the answer.
    for (bool succeeds : {true, false}) {
        requester->events.clear();
        requests.clear();
        // Stored again on each turn, so the failing turn starts with an expired link just like the
        // succeeding one.
        auto expired = stored("6", "b.jpg", "https://h/f?Expires=1000");
        expired->fetchTemporaryDownloadUriWithDelegate(requester, "large");
        // The flag stays set while the recorded request is open, and the answer clears it in both
        // outcomes.
        EXPECT_TRUE(expired->isFetchingTempDownloadUri());
        ASSERT_EQ(operations(), std::vector<std::string>{"fetchTemporaryDownloadUrisForAttachablesWithIds"});
        // The data manager is asked for an array with this one id, so links of other attachables
        // are not refreshed along with it.
        EXPECT_EQ(requests[0].argument, base::Value(base::Array{base::Value("6")}));
        if (succeeds)
            requests.back().complete();
        else
            requests.back().fail(base::Error("ZKPErrorDomain", 8));
        // The answer arrives through the main queue, so it cannot be read before pumping.
        zktest::pumpPending(0.05);
        EXPECT_EQ(requester->events, std::vector<std::string>{succeeds ? "valid new" : "no valid"});
        EXPECT_FALSE(expired->isFetchingTempDownloadUri());
    }
}

TEST_F(AttachableServiceTest, CachedImageDataIsDeliveredAtOnceWithoutARequest) {
    // The link has expired on purpose: with the bytes in the cache it does not matter, and neither
    // a link request nor a download follows.
    auto one = stored("5", "a.jpg", "https://h/f?Expires=1000");
    // The key includes the rendition, here "thumbnail_5_5_a.jpg", so bytes stored for one type do
    // not answer a request for another.
    cache->storeSyncCachedResponseForIdentifier(one->cacheKeyForType("thumbnail"),
                                                base::Data::fromString("thumb"), 2);
    // The recorded requests cover the data manager only. This count shows that the local service
    // was not contacted either.
    const std::size_t before = service.requestCount();
    one->attachableData(requester, "thumbnail", nullptr);
    // Both entries are present without pumping, so a cached answer comes within the call itself.
    EXPECT_EQ(requester->events, (std::vector<std::string>{"data thumb", "YES"}));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(service.requestCount(), before);
    EXPECT_EQ(one->fetcherDelegate(), requester);
}

TEST_F(AttachableServiceTest, ADownloadedImageIsDeliveredWithTheTypeOfItsOwnRequest) {
    service.reply("GET", "/img/5", zktest::TestService::Reply::text("large-bytes", 200, "image/jpeg"));
    auto one = stored("5", "a.jpg", service.url("/img/5"));
    // The download has begun but its answer cannot arrive yet, because the test does not pump
    // until the second request is done.
    one->attachableData(requester, "large", nullptr);
    // A second request of the other rendition, answered from the cache, does not change the first's.
    cache->storeSyncCachedResponseForIdentifier(one->cacheKeyForType("thumbnail"),
                                                base::Data::fromString("thumb"), 2);
    // The earlier test shows that a data request makes its requester the attachable's delegate.
    // The second request here must still not redirect the first one's answer or relabel it as a
    // thumbnail.
    auto second = std::make_shared<Requester>();
    one->attachableData(second, "thumbnail", nullptr);
    EXPECT_EQ(second->events, (std::vector<std::string>{"data thumb", "YES"}));
    ASSERT_TRUE(zktest::pumpUntil([&] { return requester->events.size() == 2; }));
    EXPECT_EQ(requester->events, (std::vector<std::string>{"data large-bytes", "YES"}));
}

TEST_F(AttachableServiceTest, AFailedDownloadReportsNoDataAndNO) {
    // The reply has a body, but with status 404 its text must not be passed on as file data.
    service.reply("GET", "/img/5", zktest::TestService::Reply::text("gone", 404, "text/plain"));
    auto one = stored("5", "a.jpg", service.url("/img/5"));
    one->attachableData(requester, "large", nullptr);
    ASSERT_TRUE(zktest::pumpUntil([&] { return requester->events.size() == 2; }));
    EXPECT_EQ(requester->events, (std::vector<std::string>{"no data", "NO"}));
}

TEST_F(AttachableServiceTest, WithoutALinkTheDataRequesterGetsNoDataAndNO) {
    // The expired link forces a link request before any download. When that fails, the requester
    // gets the two entries of a data request and no entry about the link, so the failure is
    // translated on the way.
    auto one = stored("5", "a.jpg", "https://h/f?Expires=1000");
    one->attachableData(requester, "large", nullptr);
    ASSERT_EQ(operations(), std::vector<std::string>{"fetchTemporaryDownloadUrisForAttachablesWithIds"});
    requests.back().fail(base::Error("ZKPErrorDomain", 8));
    zktest::pumpPending(0.05);
    EXPECT_EQ(requester->events, (std::vector<std::string>{"no data", "NO"}));
}

TEST_F(AttachableServiceTest, TheCompletionsLookUpsWaitOnTheVirtualClock) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    // With virtual time the waits end when the test advances the clock, and the test does not have
    // to sleep.
    base::Clock::VirtualScope clock;
    auto one = attachable("a.jpg");
    one->setInternalId("5");
    one->attachableData(requester, "large", nullptr);
    // Demo mode completes at once; the first look-up missed, the next ones wait for timers.
    EXPECT_TRUE(requester->events.empty());
    // Three steps of 0.2 s each let a timer fire and find nothing. The requester hears nothing
    // about these misses, and the waiting goes on.
    for (int i = 0; i < 3; ++i) {
        base::Clock::advance(0.2);
        zktest::pumpPending(0.05);
    }
    EXPECT_TRUE(requester->events.empty());
    // Stored only now, so the next look-up finds it. The delivery then shows that the look-ups
    // were still being repeated after 0.6 s.
    cache->storeSyncCachedResponseForIdentifier(one->cacheKeyForType("large"), base::Data::fromString("late"),
                                                2);
    base::Clock::advance(0.2);
    zktest::pumpPending(0.05);
    EXPECT_EQ(requester->events, (std::vector<std::string>{"data late", "YES"}));
    EXPECT_TRUE(requests.empty());
}

TEST_F(AttachableServiceTest, ACopyWithoutTheImageKeepsTheNameHasNoSizeAndExactlyTheGivenLinks) {
    auto source = stored("5", "photo.jpg", "https://h/f", "Document");
    ASSERT_TRUE(source);
    // The source has a link of its own to entity 1. The copy must end up with 7 and 8 alone, which
    // shows that the given links replace those of the source.
    source->addAssociationForEntityWithId("1", "Invoice");
    auto client = std::make_shared<ObjectClient>();
    source->copyAttachable(client, {customer("7"), customer("8")}, false, false);
    // Nothing is delivered within the call, so a client cannot count on having its copy when the
    // call returns.
    EXPECT_TRUE(client->events.empty());  // delivered on the main queue
    zktest::pumpPending(0.05);
    ASSERT_EQ(client->events, (std::vector<std::string>{"received", "complete"}));
    auto copy = std::dynamic_pointer_cast<ZKPAttachable>(client->received.at(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fileName(), "photo.jpg");
    // The bytes were not copied, so a size of 5 from the source would be wrong for the copy, and
    // it is left unset. The ids are unset too, as the copy is not yet a stored entity.
    EXPECT_FALSE(copy->size());
    EXPECT_FALSE(copy->internalId());
    EXPECT_FALSE(copy->externalId());
    EXPECT_FALSE(copy->fileData());
    ASSERT_TRUE(copy->associations());
    ASSERT_EQ(copy->associations()->size(), 2u);
    EXPECT_EQ(copy->associations()->at(0)->linkedEntityId(), "7");
    EXPECT_EQ(copy->associations()->at(1)->linkedEntityId(), "8");
    EXPECT_EQ(copy->associations()->at(1)->linkedEntityType(), "Customer");
    EXPECT_TRUE(requests.empty());
}

TEST_F(AttachableServiceTest, ACopyWithTheImageThroughTheDataManagerIsUploaded) {
    auto source = stored("5", "photo.jpg", "https://h/f");
    // Both renditions are in the cache, so the copy can take its bytes without a download and the
    // upload is the only request.
    cache->storeSyncCachedResponseForIdentifier(source->cacheKeyForType("large"),
                                                base::Data::fromString("big"), 2);
    cache->storeSyncCachedResponseForIdentifier(source->cacheKeyForType("thumbnail"),
                                                base::Data::fromString("small"), 2);
    auto client = std::make_shared<ObjectClient>();
    ZKPDataManager::sharedInstance()->copyAttachable(
        source, base::Value(base::Array{base::Value(customer("7"))}), client, true, true);
    ASSERT_EQ(operations(), std::vector<std::string>{"uploadNewAttachable"});
    auto copy = std::dynamic_pointer_cast<ZKPAttachable>(requests[0].entity);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->internalId());
    // Setting bytes generates a name, so the source's name can be right here only if it is applied
    // after the bytes.
    EXPECT_EQ(copy->fileName(), "photo.jpg");
    EXPECT_EQ(copy->fileData(), base::Data::fromString("big"));
    // The size is the length of "big" and not the 5 stored with the source.
    EXPECT_EQ(copy->size(), 3);
    EXPECT_EQ(copy->thumbnailData(), base::Data::fromString("small"));
    ASSERT_TRUE(copy->associations() && copy->associations()->size() == 1);
    EXPECT_EQ(copy->associations()->front()->linkedEntityId(), "7");
}

TEST_F(AttachableServiceTest, ACachedFileIsLinkedUnderItsLastNameComponentInsideTheCacheOnly) {
    auto one = stored("5", "docs/report.pdf", "https://h/f", "Document");
    const std::string key = one->cacheKeyForType("large");
    cache->storeSyncCachedResponseForIdentifier(key, base::Data::fromString("pdf"), 2);
    // The cached path is cut at its last slash into the cache folder and the entry name, from
    // which the expected link path is built. For "docs/report.pdf" that path ends in "report.pdf",
    // since the folder part of the name is dropped.
    const std::string cached = cache->cacheFilePathForIdentifier(key);
    const std::string folder = cached.substr(0, cached.find_last_of('/'));
    const std::string entry = cached.substr(folder.size() + 1);
    const auto linked = one->cacheFilePathForAttachableType("large");
    ASSERT_TRUE(linked);
    EXPECT_EQ(*linked, folder + "/Named/" + entry + "/report.pdf");
    EXPECT_EQ(base::Files::readFile(*linked).value_or(base::Data()), base::Data::fromString("pdf"));
    // A second call replaces the link.
    EXPECT_EQ(one->cacheFilePathForAttachableType("large"), linked);
    EXPECT_EQ(base::Files::list(folder + "/Named/" + entry).value_or(std::vector<std::string>{}),
              std::vector<std::string>{"report.pdf"});

    // A file beside the cache folder, outside it. The names below have dot segments, backslashes
    // or no text at all; for each of them no path is given and this file keeps its content.
    // "docs/report.pdf" was accepted, so a slash alone is no ground for refusal, but a dot segment
    // anywhere in the name is.
    const std::string outside = folder.substr(0, folder.find_last_of('/')) + "/x";
    ASSERT_TRUE(base::Files::writeAtomically(outside, base::Data::fromString("keep")));
    for (const char* name : {"../x", "..", ".", "a/../../x", "a\\..\\x", ""}) {
        SCOPED_TRACE(name);
        auto hostile = attachable(std::string(name), "Document");
        hostile->setInternalId("6");
        cache->storeSyncCachedResponseForIdentifier(hostile->cacheKeyForType("large"),
                                                    base::Data::fromString("evil"), 2);
        EXPECT_FALSE(hostile->cacheFilePathForAttachableType("large"));
        EXPECT_EQ(base::Files::readFile(outside).value_or(base::Data()), base::Data::fromString("keep"));
    }
    // The length is given because the constructor from a plain C string would stop at the zero
    // byte and leave just "a". File system calls end a path at that byte too, so such a name gets
    // no path.
    auto withNul = attachable(std::string("a\0b", 3));
    EXPECT_FALSE(withNul->cacheFilePathForAttachableType("large"));
}

TEST_F(AttachableServiceTest, ANameLikeAnotherEntrysFileLeavesThatEntryWhole) {
    auto logo = stored("5", "logo.png", "https://h/f");
    const std::string logoKey = logo->cacheKeyForType("large");
    cache->storeSyncCachedResponseForIdentifier(logoKey, base::Data::fromString("the logo"), 2);
    const std::string logoFile = cache->cacheFilePathForIdentifier(logoKey);
    const std::string folder = logoFile.substr(0, logoFile.find_last_of('/'));
    const std::string index = folder + "/" + std::string(KVURLCache::kCacheInfoFileName);
    const std::string logoEntry = logoFile.substr(folder.size() + 1);
    // The index reaches the disk some time after this call, so the test waits for the file before
    // it reads it.
    cache->saveCacheInfo();
    ASSERT_TRUE(zktest::pumpUntil([&] { return base::Files::exists(index); }));
    // Reads the index from disk on each call, so it sees what is stored and not what the cache
    // holds in memory. A file that cannot be read, or one without the accesses dictionary, counts
    // as not listing the entry.
    auto indexLists = [&](const std::string& entry) {
        auto stored = base::PropertyList::readFile(index);
        const base::Dictionary* info = stored ? stored->asDictionary() : nullptr;
        const base::Dictionary* accesses = info ? info->get("accesses").asDictionary() : nullptr;
        return accesses && accesses->contains(entry);
    };
    ASSERT_TRUE(indexLists(logoEntry));

    // Names the service might give that are the file names of the cache's own entry and index.
    for (const std::string& name :
         {logoEntry, std::string(KVURLCache::kCacheInfoFileName), std::string("Named")}) {
        SCOPED_TRACE(name);
        // The attachable takes a name that is already in use in the cache folder. Linked directly
        // in that folder, the file would land on the logo's entry, the index or the Named folder;
        // a subfolder per entry below Named keeps them apart.
        auto hostile = stored("6", name, "https://h/g", "Document");
        const std::string key = hostile->cacheKeyForType("large");
        cache->storeSyncCachedResponseForIdentifier(key, base::Data::fromString("evil"), 2);
        const auto linked = hostile->cacheFilePathForAttachableType("large");
        ASSERT_TRUE(linked);
        EXPECT_EQ(base::Files::readFile(*linked).value_or(base::Data()), base::Data::fromString("evil"));
        // Three views must agree that the logo is untouched: its file on disk, the cache's answer
        // for its key and the listing in the index.
        EXPECT_EQ(base::Files::readFile(logoFile).value_or(base::Data()), base::Data::fromString("the logo"));
        EXPECT_EQ(cache->cachedResponseForIdentifier(logoKey), base::Data::fromString("the logo"));
        EXPECT_TRUE(indexLists(logoEntry));
    }
}

TEST_F(AttachableServiceTest, TheDemoSaveFillsInTheServicesLinksAndStoresTheBytes) {
    auto one = attachable("doc.pdf", "Document", "application/pdf");
    one->setInternalId("77");
    one->setFileData(base::Data::fromString("12345"));
    // Set after the bytes, because storing them replaces the name with a generated one. The name
    // is part of both the link and the cache keys checked below.
    one->setFileName("doc.pdf");
    base::Dictionary outsideDemo;
    // Outside demo mode the body is left without a link.
    one->fudgeServerJSONData(outsideDemo);
    EXPECT_FALSE(outsideDemo.contains("TempDownloadUri"));
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    base::Dictionary body;
    one->fudgeServerJSONData(body);
    const std::string temp =
        "https://demo-attachments.zelkara.com/"
        "123%2Fattachments%2Fdoc.pdf?Expires=1966744604&AWSAccessKeyId=AWSAccessKeyId"
        "&Signature=Wt8pLx2cVGdr4HeNqQQmzKulbfo%3D";
    EXPECT_EQ(*body.find("FileAccessUri"), base::Value("/v3/company/123/download/77"));
    EXPECT_EQ(*body.find("ThumbnailFileAccessUri"), base::Value("/v3/company/123/attachable-thumbnail/77"));
    EXPECT_EQ(*body.find("TempDownloadUri"), base::Value(temp));
    EXPECT_EQ(*body.find("ThumbnailTempDownloadUri"), base::Value(temp));
    EXPECT_EQ(*body.find("Size"), base::Value(std::int64_t{5}));
    // The link goes into the attachable as well as into the body, so both agree after the save.
    EXPECT_EQ(one->tempDownloadUri(), temp);
    EXPECT_FALSE(ZKPAttachable::isTemporaryDownloadUriExpired(temp));
    // The empty block runs after the work queued before it, so waiting for it makes sure the store
    // has finished before the cache is read.
    KVURLCache::ioQueue()->sync([] {});
    // The bytes are stored under two keys, "large_77_5_doc.pdf" and the plain "77_5_doc.pdf", so
    // look-ups with and without a type both find them.
    EXPECT_EQ(cache->cachedResponseForIdentifier(one->cacheKeyForType("large")),
              base::Data::fromString("12345"));
    EXPECT_EQ(cache->cachedResponseForIdentifier(one->cacheKey()), base::Data::fromString("12345"));
}
