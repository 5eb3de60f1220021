/*
 * Checks the base rules of operations and the containers that carry them: identity, dependencies,
 * requests and responses. An operation gets a random id when it is built, and that id ties
 * everything together, as it decides equality, is what a dependency stores and is how a response
 * finds the result of an operation. The request and response tests also parse literal XML and show
 * that only elements the reader has listed become objects, while the others are skipped without an
 * error.
 */
#include "model/protocol/ZKPOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "error_handling/ZKPError.h"
#include "model/notes/ZKPNote.h"
#include "model/protocol/ZKPOperationRequest.h"
#include "model/protocol/ZKPOperationResponse.h"
#include "model/protocol/ZKPZKEntityOperation.h"
#include "model/protocol/ZKPZKOperationResult.h"
#include "model/protocol/ZKPZKReadOperation.h"
#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(OperationTest, ANewOperationCarriesAFreshUpperCaseToken) {
    ZKPOperation a, b;
    ASSERT_TRUE(a.operationId());
    // The id is 32 upper-case hexadecimal digits with no separators. Searching for the first
    // character outside that set and finding none proves it for the whole text.
    EXPECT_EQ(a.operationId()->size(), 32u);
    EXPECT_EQ(a.operationId()->find_first_not_of("0123456789ABCDEF"), std::string::npos) << *a.operationId();
    EXPECT_NE(a.operationId(), b.operationId());
    // The dependency list is absent at first, not merely empty, so callers must test it before
    // use.
    EXPECT_FALSE(a.dependencies());
    EXPECT_FALSE(a.usesUpdateTime());
    EXPECT_FALSE(a.hasMoreDataToFetch(std::make_shared<ZKPZKOperationResult>()));
}

TEST(OperationTest, EqualityNeedsTheExactClassAndTheSameIdText) {
    ZKPZKEntityOperation one, same;
    // Ids are random, so equal operations have to be made by copying the id across.
    same.setOperationId(one.operationId());
    ZKPZKReadOperation subclass;
    subclass.setOperationId(one.operationId());
    ZKPZKEntityOperation other;

    EXPECT_TRUE(one.isEqual(same));
    EXPECT_EQ(one.hash(), same.hash());
    // The hash depends on the id text alone, with 31 added. Operations that are equal share the id
    // and so share the hash, which hashed containers rely on.
    EXPECT_EQ(one.hash(), std::hash<std::string>()(*one.operationId()) + 31);
    EXPECT_FALSE(one.isEqual(subclass));
    // Equality is tested in both directions, because a check that accepted derived classes would
    // give different answers depending on which side it was called on.
    EXPECT_FALSE(subclass.isEqual(one));
    EXPECT_FALSE(one.isEqual(other));

    ZKPOperationId id("A"), sameId("A"), otherId("B");
    EXPECT_TRUE(id.isEqual(sameId));
    EXPECT_FALSE(id.isEqual(otherId));
    EXPECT_EQ(id.hash(), std::hash<std::string>()("A") + 31);
}

TEST(OperationTest, DependenciesAreWrittenAsOperationIdElements) {
    auto first = std::make_shared<ZKPZKReadOperation>();
    auto second = std::make_shared<ZKPZKReadOperation>();
    // Adding null must do nothing at all, not even create an empty list.
    second->addDependency(nullptr);
    EXPECT_FALSE(second->dependencies());
    second->addDependency(first.get());
    ASSERT_TRUE(second->dependencies());
    ASSERT_EQ(second->dependencies()->size(), 1u);
    // The entry holds the id of the other operation, and that id is all that reaches the XML.
    EXPECT_EQ((*second->dependencies())[0]->operationId, first->operationId());

    const std::string xml = coreztest::squeezedXML(second);
    EXPECT_EQ(xml.find("<zkReadOperation operationId=\"" + *second->operationId() + "\""), 0u) << xml;
    EXPECT_NE(xml.find("<dependencies><operationId>" + *first->operationId() + "</operationId></dependencies>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(coreztest::squeezedXML(first).find("dependencies"), std::string::npos);
}

TEST(OperationRequestTest, AddsAndRemovesByEqualityIgnoringNull) {
    ZKPOperationRequest request;
    auto read = std::make_shared<ZKPZKReadOperation>();
    auto copy = std::make_shared<ZKPZKReadOperation>();
    copy->setOperationId(read->operationId());
    auto write = std::make_shared<ZKPZKWriteOperation>();

    request.addOperation(nullptr);
    // Null entries are dropped but equal ones are not merged: read, write and copy make three.
    request.addOperations({read, nullptr, write, copy});
    ASSERT_EQ(request.operations().size(), 3u);
    request.removeOperation(nullptr);
    EXPECT_EQ(request.operations().size(), 3u);
    // Removal goes by equality and takes out every match. The copy has the same class and id as
    // read, so both go and 3 becomes 1.
    request.removeOperation(read);
    ASSERT_EQ(request.operations().size(), 1u);
    EXPECT_EQ(request.operations()[0], write);
}

TEST(OperationRequestTest, WritesEachOperationUnderItsOwnElement) {
    auto request = std::make_shared<ZKPOperationRequest>();
    auto read = std::make_shared<ZKPZKReadOperation>();
    read->type = "item";
    request->addOperation(read);
    request->addOperation(std::make_shared<ZKPZKDeleteOperation>());
    const std::string xml = coreztest::squeezedXML(request);
    // The request element has no attributes, and its operations are written in the order they were
    // added.
    EXPECT_EQ(xml.find("<operationRequest><operations><zkReadOperation"), 0u) << xml;
    EXPECT_NE(xml.find("type=\"item\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<zkDeleteOperation"), std::string::npos) << xml;
}

TEST(OperationRequestTest, ReadsOnlyTheListedOperationElements) {
    auto request = std::dynamic_pointer_cast<ZKPOperationRequest>(parseXMLData(
        ZKPOperationRequest::runtimeClass,
        std::string_view(R"(<operationRequest><operations><zkReadOperation operationId="R1" type="item"/>)"
                         R"(<zkDeleteOperation operationId="D1"/><zkWriteOperation operationId="W1"/>)"
                         R"(</operations></operationRequest>)")));
    ASSERT_TRUE(request);
    // Three operations go in and two come out. The delete element is written by a request, as
    // shown above, but is not read back, so the write operation moves up to index 1.
    ASSERT_EQ(request->operations().size(), 2u);
    auto read = std::dynamic_pointer_cast<ZKPZKReadOperation>(request->operations()[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->operationId(), "R1");
    EXPECT_EQ(read->type, "item");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPZKWriteOperation>(request->operations()[1]));
}

TEST(OperationRequestTest, ReadsDependenciesAndWrittenNotes) {
    auto request = std::dynamic_pointer_cast<ZKPOperationRequest>(parseXMLData(
        ZKPOperationRequest::runtimeClass,
        std::string_view(R"(<operationRequest><operations><zkWriteOperation operationId="W1" type="note">)"
                         R"(<dependencies><operationId>R1</operationId></dependencies><entities>)"
                         R"(<note id="N1" type="Note"><content>Hi</content></note><item id="2"/></entities>)"
                         R"(</zkWriteOperation></operations></operationRequest>)")));
    ASSERT_TRUE(request);
    ASSERT_EQ(request->operations().size(), 1u);
    auto write = std::dynamic_pointer_cast<ZKPZKWriteOperation>(request->operations()[0]);
    ASSERT_TRUE(write);
    ASSERT_TRUE(write->dependencies());
    ASSERT_EQ(write->dependencies()->size(), 1u);
    EXPECT_EQ((*write->dependencies())[0]->operationId, "R1");
    // Inside a write operation the note is kept and the item is skipped, so the list holds one
    // entity. A result, as tested further down, does read items.
    ASSERT_EQ(write->entities.size(), 1u);
    auto note = std::dynamic_pointer_cast<ZKPNote>(write->entities[0]);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->content(), "Hi");
}

TEST(OperationResponseTest, MatchesResultsByIdTextAndTakesTheFirst) {
    ZKPZKReadOperation operation;
    ZKPOperationResponse response;
    auto other = std::make_shared<ZKPZKOperationResult>();
    other->operationId = "OTHER";
    auto first = std::make_shared<ZKPZKOperationResult>();
    first->operationId = operation.operationId();
    auto second = std::make_shared<ZKPZKOperationResult>();
    second->operationId = operation.operationId();
    // The second match is given an entity to show that the first one still wins, even though it is
    // empty.
    second->entities.push_back(std::make_shared<ZKPOperationId>("x"));

    // A response without results answers with null and not with an empty result, so callers have
    // to check.
    EXPECT_EQ(response.getResultFor(operation), nullptr);
    EXPECT_FALSE(response.hasData());
    // The foreign result comes first, so simply taking the front of the list would fail. Of the
    // two that match, the earlier one is expected.
    response.operationResults = {other, first, second};
    EXPECT_EQ(response.getResultFor(operation), first);
    EXPECT_TRUE(response.hasData());
}

TEST(OperationResponseTest, ReadsTheErrorTheRequestIdAndTheListedResults) {
    auto response = std::dynamic_pointer_cast<ZKPOperationResponse>(parseXMLData(
        ZKPOperationResponse::runtimeClass,
        std::string_view(R"(<operationResponse serverRequestId="S-9"><error errorCode="299">)"
                         R"(<errorMessage>Failed</errorMessage><sourceError errorCode="E" subErrorCode="3113">)"
                         R"(<errorMessage>inner</errorMessage></sourceError></error><operationResults>)"
                         R"(<zkOperationResult operationId="A" type="item" recordCount="1"><entities>)"
                         R"(<item id="7" name="Bolt"/><invoiceLine id="8"/><note id="9"/></entities></zkOperationResult>)"
                         R"(<feedbackResult operationId="B" success="true"/><strangeResult operationId="C"/>)"
                         R"(<geocodeResult operationId="D"><geocode><latitude>30.5</latitude>)"
                         R"(<longitude>-97.25</longitude></geocode></geocodeResult>)"
                         R"(</operationResults></operationResponse>)")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->serverRequestId, "S-9");
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->errorCode, 299);
    EXPECT_EQ(response->error->errorMessage, "Failed");
    ASSERT_TRUE(response->error->sourceError);
    EXPECT_EQ(response->error->sourceError->subErrorCode, 3113);
    // The outer code is 299 and the inner subErrorCode is 3113; together they give the client code
    // 1000.
    EXPECT_EQ(response->error->clientError()->code(), 1000);

    // Four results are in the text and three remain, because strangeResult is unknown to the
    // reader. The results after it close the gap, which puts the geocode result at index 2.
    ASSERT_EQ(response->operationResults.size(), 3u);
    auto entities = std::dynamic_pointer_cast<ZKPZKOperationResult>(response->operationResults[0]);
    ASSERT_TRUE(entities);
    EXPECT_EQ(entities->operationId, "A");
    // The count is taken from the attribute and not from the list: it stays 1 although two
    // entities are kept.
    EXPECT_EQ(entities->recordCount, 1);
    // The invoiceLine element is skipped here, so the note follows the item directly.
    ASSERT_EQ(entities->getNumEntities(), 2u);
    EXPECT_EQ(entities->entities[0]->className(), "ZKPItem");
    EXPECT_EQ(entities->entities[1]->className(), "ZKPNote");
    EXPECT_EQ(response->operationResults[1]->className(), "ZKPFeedbackOperationResult");
    EXPECT_EQ(response->operationResults[2]->className(), "ZKPGeocodeOperationResult");
    // The server's request id must show up in the description, and only once.
    EXPECT_EQ(coreztest::occurrences(response->description(), "S-9"), 1u);
}

}  // namespace
