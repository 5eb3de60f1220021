/*
 * Checks the reference type, whose id is the element's text and whose type is an attribute. It is
 * tried alone, as a customer's parent reference, and through the binary archive; in each case an
 * absent value has to stay absent.
 */
#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"

namespace {

std::shared_ptr<V3ReferenceTypeDTO> reference(std::optional<std::string> id,
                                              std::optional<std::string> type) {
    auto ref = std::make_shared<V3ReferenceTypeDTO>();
    ref->id = std::move(id);
    ref->type = std::move(type);
    return ref;
}

// The id decides whether anything is written. Without it the reference gives an empty string, the
// customer omits ParentCustomerRef, and reading gives a null pointer. Without a type, the
// attribute is simply left out.
TEST(V3ReferenceTypeDTOTest, IdIsTheTextAndTypeTheAttribute) {
    const struct {
        std::optional<std::string> id;
        std::optional<std::string> type;
        const char* xml;
    } cases[] = {
        {"12", "Customer", "<EntityRef  type=\"Customer\">12</EntityRef>"},
        {"12", std::nullopt, "<EntityRef  >12</EntityRef>"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Written alone the element is called EntityRef; inside a customer it takes the name
        // ParentCustomerRef.
        auto ref = reference(c.id, c.type);
        EXPECT_EQ(getXMLString(ref), c.xml) << c.id.value_or("(none)");
        auto customer = std::make_shared<V3CustomerDTO>();
        customer->parentCustomerRef = ref;
        const std::string xml = getXMLString(customer);
        EXPECT_EQ(v3test::contains(xml, "ParentCustomerRef"), c.id.has_value()) << xml;
        auto back = v3test::reread(customer);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->parentCustomerRef != nullptr, c.id.has_value());
        if (c.id) {
            EXPECT_EQ(back->parentCustomerRef->id, c.id);
            EXPECT_EQ(back->parentCustomerRef->type, c.type);
        }
    }
}

// The second pass archives a reference without a type, which must be restored as an empty optional
// and not as an empty string.
TEST(V3ReferenceTypeDTOTest, ArchiveKeepsIdAndAnAbsentType) {
    for (const auto& type : {std::optional<std::string>("Vendor"), std::optional<std::string>()}) {
        auto archived = base::Archiver::archivedData(base::Value(reference("9", type)));
        ASSERT_TRUE(archived);
        auto restored = base::Unarchiver::unarchivedObjectOfClass<V3ReferenceTypeDTO>(*archived);
        // The result is tested twice: once for the unarchiving itself and once for the object it
        // holds.
        ASSERT_TRUE(restored && *restored);
        EXPECT_EQ((*restored)->id, "9");
        EXPECT_EQ((*restored)->type, type);
    }
}

}  // namespace
