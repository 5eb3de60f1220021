/*
 * Checks the Nvs operations that read and modify estimates, invoices and sales receipts, together
 * with their replies. Each operation names its kind and the class its reply must be parsed into,
 * and it writes itself as a Mod or a query element with fixed namespace declarations. Replies all
 * share one root element and yield either entities or an error. The fixture sets a current realm
 * before each test, which the modify operations pick up. Several tests compare the whole XML text,
 * so a change in the order of attributes or elements makes them fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "Stalwick/app/AppContextTestSupport.h"
#include "dto/ZKPNvsEstimate.h"
#include "dto/ZKPNvsEstimateModOperation.h"
#include "dto/ZKPNvsEstimateReadOperation.h"
#include "dto/ZKPNvsInvoice.h"
#include "dto/ZKPNvsInvoiceModOperation.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "dto/ZKPNvsSalesReceipt.h"
#include "dto/ZKPNvsSalesReceiptModOperation.h"
#include "dto/ZKPNvsSalesReceiptReadOperation.h"
#include "error_handling/ZKPError.h"
#include "model/protocol/ZKPNvsOperation.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "model/protocol/ZKPResponseError.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

// The declarations are compared as one string, so their order counts: xsi, xsd, then the default
// namespace.
const std::string kNamespaces = std::string("xmlns:xsi=\"") + std::string(ZKP_XML_SCHEMA_INSTANCE_NAMESPACE) +
                                "\" xmlns:xsd=\"" + std::string(ZKP_XML_SCHEMA_NAMESPACE) + "\" xmlns=\"" +
                                std::string(ZKP_NVS_DEFAULT_NAMESPACE) + "\"";

class NvsOperationTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        // The base class runs first, since the realm is set on the context it provides. The realm
        // id 4620 comes back in the modify test below.
        AppContextTest::SetUp();
        context()->setCurrentRealm(apptest::makeRealm("4620", "Online", "zkw"));
    }
};

TEST_F(NvsOperationTest, KindsElementsAndReplyClasses) {
    // All three modify operations share the Mod element and one reply class, so only type() tells
    // them apart. Each read operation has its own query element and its own reply class.
    const struct {
        std::shared_ptr<ZKPNvsOperation> operation;
        const char* type;
        const char* element;
        const base::Class* reply;
    } cases[] = {
        {std::make_shared<ZKPNvsEstimateModOperation>(), "estimate", "<Mod ",
         &ZKPNvsModOperationResult::runtimeClass},
        {std::make_shared<ZKPNvsInvoiceModOperation>(), "invoice", "<Mod ",
         &ZKPNvsModOperationResult::runtimeClass},
        {std::make_shared<ZKPNvsSalesReceiptModOperation>(), "salesreceipt", "<Mod ",
         &ZKPNvsModOperationResult::runtimeClass},
        {std::make_shared<ZKPNvsEstimateReadOperation>(), "estimate", "<EstimateQuery ",
         &ZKPNvsEstimateReadOperationResponse::runtimeClass},
        {std::make_shared<ZKPNvsInvoiceReadOperation>(), "invoice", "<InvoiceQuery ",
         &ZKPNvsInvoiceReadOperationResponse::runtimeClass},
        {std::make_shared<ZKPNvsSalesReceiptReadOperation>(), "salesreceipt", "<SalesReceiptQuery ",
         &ZKPNvsSalesReceiptReadOperationResponse::runtimeClass},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation->type(), std::string(c.type));
        // Classes are compared by address, which works because each class has a single
        // runtimeClass object.
        EXPECT_EQ(c.operation->responseKlass(), c.reply) << c.type;
        // Calling rfind with position 0 tests only the start of the text, so a match further in
        // does not count. The space that ends each element name keeps a longer name from matching.
        EXPECT_EQ(coreztest::squeezedXML(c.operation).rfind(c.element + kNamespaces, 0), 0u)
            << coreztest::squeezedXML(c.operation);
    }
    // The base operation has neither a type nor a reply class, so code that handles operations in
    // general must be ready for an empty type and a null class.
    ZKPNvsOperation plain;
    EXPECT_FALSE(plain.type());
    EXPECT_EQ(plain.responseKlass(), nullptr);
}

TEST_F(NvsOperationTest, ANewReadHasNoRequestIdAndItsFlagsSet) {
    auto read = std::make_shared<ZKPNvsInvoiceReadOperation>();
    // Unlike a modify operation, a new read has no id, and so the expected text holds no RequestId
    // attribute.
    EXPECT_FALSE(read->operationId());
    EXPECT_EQ(coreztest::squeezedXML(read),
              "<InvoiceQuery " + kNamespaces +
                  " IncludeGroupMemberFlag=\"true\"><TemplateRefMapEnable>true</TemplateRefMapEnable>"
                  "<IncludeDiscountLineDetails>true</IncludeDiscountLineDetails></InvoiceQuery>");
    // The id text is split at the exclamation mark: QB!12 becomes the idDomain QB with the content
    // 12. The id set is written ahead of the two flag elements, whatever the order of the setter
    // calls.
    read->setTransactionIdSet({std::make_shared<ZKPNvsId>(std::string_view("QB!12"))});
    // A cleared flag is still written, as false. Leaving it out would not be the same output.
    read->setIncludeDiscountLineDetails(false);
    EXPECT_EQ(coreztest::squeezedXML(read),
              "<InvoiceQuery " + kNamespaces +
                  " IncludeGroupMemberFlag=\"true\"><TransactionIdSet><Id "
                  "idDomain=\"QB\">12</Id></TransactionIdSet>"
                  "<TemplateRefMapEnable>true</TemplateRefMapEnable>"
                  "<IncludeDiscountLineDetails>false</IncludeDiscountLineDetails></InvoiceQuery>");
}

TEST_F(NvsOperationTest, AModifyWritesTheRealmBeforeTheTransactionAndNoOperationId) {
    auto mod = std::make_shared<ZKPNvsSalesReceiptModOperation>();
    // Nobody sets the realm on the operation; it comes from the current realm that the fixture
    // installed.
    EXPECT_EQ(mod->realmId(), std::string("4620"));
    ASSERT_TRUE(mod->operationId());
    auto receipt = std::make_shared<ZKPNvsSalesReceipt>();
    receipt->setSyncToken(std::string("2"));
    mod->setTransaction(receipt);
    const std::string xml = coreztest::squeezedXML(mod);
    // The operation's id appears under the name RequestId, and the realm element must precede the
    // transaction. Synchronized is written as false although the test never sets it.
    EXPECT_EQ(xml, "<Mod " + kNamespaces + " RequestId=\"" + *mod->operationId() +
                       "\"><ExternalRealmId>4620</ExternalRealmId><SalesReceipt><SyncToken>2</SyncToken>"
                       "<Synchronized>false</Synchronized></SalesReceipt></Mod>");
    // The general operation form writes operationId and dependencies; neither name may leak into
    // this format.
    EXPECT_EQ(xml.find("operationId"), std::string::npos);
    EXPECT_EQ(xml.find("dependencies"), std::string::npos);
}

// Since the root element is the same for every reply class listed, it cannot tell the parser which
// one to build. The caller has to pass the class, as the parsing tests below do.
TEST_F(NvsOperationTest, EveryReplyIsARestResponse) {
    for (const base::Class* reply :
         {&ZKPNvsOperationResponse::runtimeClass, &ZKPNvsModOperationResult::runtimeClass,
          &ZKPNvsTxnReadOperationResponse::runtimeClass, &ZKPNvsEstimateReadOperationResponse::runtimeClass,
          &ZKPNvsInvoiceReadOperationResponse::runtimeClass,
          &ZKPNvsSalesReceiptReadOperationResponse::runtimeClass})
        EXPECT_EQ(getXMLElementName(*reply), "RestResponse") << reply->name();
}

TEST_F(NvsOperationTest, AReceiptWithBankNumbersIsSensitive) {
    ZKPNvsSalesReceiptModOperation mod;
    // With no transaction set, the answer must be false and not a failure.
    EXPECT_FALSE(mod.isSensitive());
    auto receipt = std::make_shared<ZKPNvsSalesReceipt>();
    receipt->setHeader(std::make_shared<ZKPNvsTxnHeader>());
    receipt->header()->setPaymentDetail(std::make_shared<ZKPNvsPaymentDetail>());
    auto check = std::make_shared<ZKPNvsCheckPayment>();
    check->setCheckNumber(std::string("1001"));
    receipt->header()->paymentDetail()->setCheckPayment(check);
    mod.setTransaction(receipt);
    // A check number alone does not make the operation sensitive; the account number does. The
    // check is changed after it was attached, so the answer has to be worked out from the current
    // content at each call and must not be remembered from the earlier one.
    EXPECT_FALSE(mod.isSensitive());
    check->setAccountNumber(std::string("000123"));
    EXPECT_TRUE(mod.isSensitive());
}

TEST_F(NvsOperationTest, TheNamespaceIsASetting) {
    // The default is checked before the harness installs a setting that overrides it. A fresh
    // operation is built for each check, so each one sees the settings in force at that point.
    EXPECT_EQ(ZKPNvsOperation().xmlNs(), std::string(ZKP_NVS_DEFAULT_NAMESPACE));
    accountingtest::TransactionModelHarness harness(
        accountingtest::TransactionModelHarness::Profile::US,
        base::Dictionary{{std::string(ZKP_NVS_NAMESPACE_KEY), "urn:example:v2"}});
    EXPECT_EQ(ZKPNvsOperation().xmlNs(), std::string("urn:example:v2"));
}

TEST_F(NvsOperationTest, ParsesTheModifyReply) {
    const auto reply = std::dynamic_pointer_cast<ZKPNvsModOperationResult>(parseXMLData(
        ZKPNvsModOperationResult::runtimeClass,
        std::string("<RestResponse xmlns=\"") + std::string(ZKP_NVS_DEFAULT_NAMESPACE) +
            "\"><Success RequestId=\"abc\"><ObjectRef><Id idDomain=\"NG\">88</Id><SyncToken>0</SyncToken>"
            "<LastUpdatedTime>2024-02-29T08:00:00.000Z</LastUpdatedTime></ObjectRef><RequestName>Mod</"
            "RequestName>"
            "<ProcessedTime>2024-02-29T08:00:01.000Z</ProcessedTime></Success></RestResponse>"));
    ASSERT_TRUE(reply && reply->entities());
    // Success fills entities() and leaves error() empty; the error test further down shows the
    // opposite outcome.
    EXPECT_FALSE(reply->error());
    EXPECT_EQ(reply->entities()->operationId(), std::string("abc"));
    EXPECT_EQ(reply->entities()->requestName(), std::string("Mod"));
    ASSERT_TRUE(reply->entities()->responseObject() && reply->entities()->responseObject()->id());
    // Reading joins what writing splits: the domain NG and the content 88 become NG!88.
    EXPECT_EQ(reply->entities()->responseObject()->id()->zkpId(), "NG!88");
    EXPECT_EQ(reply->entities()->responseObject()->syncToken(), std::string("0"));
    EXPECT_TRUE(reply->entities()->responseObject()->lastUpdatedTime());
}

TEST_F(NvsOperationTest, ParsesTheThreeReadReplies) {
    const struct {
        const base::Class* reply;
        const char* list;
        const char* element;
        const base::Class* transaction;
    } cases[] = {
        {&ZKPNvsEstimateReadOperationResponse::runtimeClass, "Estimates", "Estimate",
         &ZKPNvsEstimate::runtimeClass},
        {&ZKPNvsInvoiceReadOperationResponse::runtimeClass, "Invoices", "Invoice",
         &ZKPNvsInvoice::runtimeClass},
        {&ZKPNvsSalesReceiptReadOperationResponse::runtimeClass, "SalesReceipts", "SalesReceipt",
         &ZKPNvsSalesReceipt::runtimeClass},
    };
    for (const auto& c : cases) {
        const std::string e = c.element;
        // For the first row this builds an Estimates list with two Estimate elements: id 1 with
        // the lines a and b, and id 2 with no lines. The root carries no namespace here, unlike in
        // the modify reply, and must parse all the same.
        const std::string xml =
            std::string("<RestResponse><") + c.list + "><" + e +
            "><Id idDomain=\"QB\">1</Id><Line><Desc>a</Desc></Line><Line><Desc>b</Desc></Line></" + e + "><" +
            e + "><Id idDomain=\"QB\">2</Id></" + e + "></" + c.list + "></RestResponse>";
        const auto reply =
            std::dynamic_pointer_cast<ZKPNvsTxnReadOperationResponse>(parseXMLData(*c.reply, xml));
        ASSERT_TRUE(reply) << xml;
        // The cast goes only to the shared base class, so the exact class is checked separately,
        // for the reply and then for its first transaction.
        EXPECT_EQ(reply->objectClass(), c.reply);
        ASSERT_EQ(reply->entities().size(), 2u) << xml;
        EXPECT_EQ(reply->entities()[0]->objectClass(), c.transaction);
        EXPECT_EQ(reply->entities()[0]->internalId()->zkpId(), "QB!1");
        EXPECT_EQ(reply->entities()[1]->internalId()->zkpId(), "QB!2");
        ASSERT_EQ(reply->entities()[0]->lineItems().size(), 2u);
        EXPECT_EQ(reply->entities()[0]->lineItems()[0]->descriptionText(), std::string("a"));
        EXPECT_EQ(reply->entities()[0]->lineItems()[1]->descriptionText(), std::string("b"));
        EXPECT_FALSE(reply->error());
    }
}

TEST_F(NvsOperationTest, AReplyErrorBecomesAResponseError) {
    const auto reply = std::dynamic_pointer_cast<ZKPNvsInvoiceReadOperationResponse>(parseXMLData(
        ZKPNvsInvoiceReadOperationResponse::runtimeClass,
        "<RestResponse><Error RequestId=\"r1\"><RequestName>InvoiceQuery</RequestName><ProcessedTime>"
        "2024-02-29T08:00:00.000Z</ProcessedTime><ErrorCode>3113</ErrorCode><ErrorDesc>Stale object"
        "</ErrorDesc></Error></RestResponse>"));
    ASSERT_TRUE(reply && reply->error());
    // An error reply still has a usable entity list, which is simply empty.
    EXPECT_TRUE(reply->entities().empty());
    const auto& error = *reply->error();
    EXPECT_EQ(error.requestId(), std::string("r1"));
    EXPECT_EQ(error.requestName(), std::string("InvoiceQuery"));
    EXPECT_TRUE(error.processedTime());
    EXPECT_EQ(error.errorCode(), 3113);
    const auto response = error.responseError();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->errorCode, 3113);
    EXPECT_EQ(response->errorMessage, std::string("Stale object"));
    const auto client = response->clientError();
    ASSERT_TRUE(client);
    // The code passes through two conversions: responseError() keeps 3113 and the message text,
    // and clientError() then maps it to the client's own code 1000.
    EXPECT_EQ(client->code(), 1000);
}

}  // namespace
