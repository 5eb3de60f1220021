#include "features/ZKPEmailTemplate.h"

#include <gtest/gtest.h>

#include "base/Error.h"

namespace {

TEST(ZKPEmailTemplateTest, FillsPlaceholdersWithoutRegardToCase) {
    struct Case {
        const char* templateText;
        base::Dictionary data;
        const char* filled;
    } cases[] = {
        {"Dear {{Name}}", {{"name", base::Value("Ann")}}, "Dear Ann"},
        {"No placeholders here.", {{"name", base::Value("Ann")}}, "No placeholders here."},
        {"{{a}}{{A}} and {{a}}", {{"a", base::Value("x")}}, "xx and x"},
        {"{{first}} {{Last}}", {{"first", base::Value("{{last}}")}, {"last", base::Value("Lee")}}, "Lee Lee"},
        {"{{last}} {{first}}", {{"last", base::Value("{{first}}")}, {"first", base::Value("Jo")}}, "Jo Jo"},
        {"{{first}}", {{"last", base::Value("Lee")}, {"first", base::Value("{{last}}")}}, "{{last}}"},
        {"Total {{amount}} due {{day}}", {{"amount", base::Value(12)}, {"day", base::Value("Friday")}}, "Total 12 due Friday"},
        {"{{ name }} {{}}", {{"name", base::Value("Ann")}}, "{{ name }} {{}}"},
        {"Ünïcode {{NAME}}", {{"name", base::Value("Åsa")}}, "Ünïcode Åsa"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKPEmailTemplate(c.templateText).applyData(c.data), c.filled) << c.templateText;
}

TEST(ZKPEmailTemplateTest, AMissingOrEmptyTemplateIsAProgrammingError) {
    ZKPEmailTemplate email(std::nullopt);
    try {
        (void)email.applyData({});
        ADD_FAILURE();
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "templateContent must not be nil.");
    }
    email.setLocalizedTemplateString("");
    try {
        (void)email.applyData({});
        ADD_FAILURE();
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "templateContent must not be empty string.");
    }
    email.setLocalizedTemplateString("Hi {{x}}");
    EXPECT_EQ(email.localizedTemplateString(), "Hi {{x}}");
    EXPECT_EQ(email.applyData({{"X", base::Value("there")}}), "Hi there");
}

}  // namespace
