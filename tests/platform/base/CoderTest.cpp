/*
 * Checks the class-checked decoding that base::Coder builds on decodeObjectForKey, using a decoder
 * that overrides only this method.
 */
#include "base/Coder.h"

#include <gtest/gtest.h>

namespace {

// A decoder that answers only decodeObjectForKey, as keyed decoders outside the archive code do.
class DictionaryDecoder : public base::Coder {
public:
    explicit DictionaryDecoder(base::Dictionary values) : values_(std::move(values)) {}
    base::Value decodeObjectForKey(std::string_view key) override { return values_.get(key); }

private:
    base::Dictionary values_;
};

TEST(CoderTest, TypeCheckedDecodingGoesThroughDecodeObjectForKey) {
    DictionaryDecoder d({{"name", base::Value("Ann")}, {"count", base::Value(3)}});
    EXPECT_EQ(d.decodeObjectOfClass("String", "name"), base::Value("Ann"));
    EXPECT_EQ(d.decodeObjectOfClass("Object", "count"), base::Value(3));
    EXPECT_TRUE(d.decodeObjectOfClass("String", "missing").isNull());
    // A missing key gives null without an error, unlike a value of the wrong class.
    EXPECT_FALSE(d.error());

    // The value 3 is a Number, so asking for a String yields null and records an error on the
    // decoder.
    EXPECT_TRUE(d.decodeObjectOfClass("String", "count").isNull());
    ASSERT_TRUE(d.error());
    EXPECT_EQ(d.error()->domain(), base::kCoderErrorDomain);
    EXPECT_EQ(d.error()->code(), base::kCoderWrongClassError);

    // A fresh decoder is needed, because the first one already carries an error.
    DictionaryDecoder unknown({{"name", base::Value("Ann")}});
    EXPECT_TRUE(unknown.decodeObjectOfClass("NoSuchClass", "name").isNull());
    EXPECT_TRUE(unknown.error());

    EXPECT_THROW(d.decodeBoolForKey("name"), base::InternalInconsistency);  // not answered by this decoder
}

}  // namespace
