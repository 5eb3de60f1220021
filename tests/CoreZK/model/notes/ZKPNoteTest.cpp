/*
 * Checks a note's defaults, its copy and its description, then its XML in both directions: writing
 * a filled note and reading one back from text.
 */
#include "model/notes/ZKPNote.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/support/XMLText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

TEST(NoteTest, ANewNoteIsOfTypeNote) {
    ZKPNote note;
    EXPECT_EQ(note.type(), "Note");
    EXPECT_EQ(note.entityType(), "note");
    EXPECT_EQ(ZKPNote::noteMaxContentLength(), 2000);
}

// The copy points to the same entity object, so a change made through that reference would show in
// both notes; the text is separate.
TEST(NoteTest, ACopySharesTheReferenceAndNotTheText) {
    ZKPNote note;
    note.setInternalId("N1");
    note.setContent("Call back");
    note.setEntityRef(std::make_shared<ZKPEntity>("7", "customer"));
    auto copy = std::dynamic_pointer_cast<ZKPNote>(note.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->internalId(), "N1");
    EXPECT_EQ(copy->entityRef(), note.entityRef());
    copy->setContent("Changed");
    EXPECT_EQ(note.content(), "Call back");
    // The qualified call takes the base class's part of the description without virtual dispatch,
    // so the expected text follows any change in the base.
    EXPECT_EQ(note.description(),
              "<#ZKPNote " + note.ZKPEntityBase::description() +
                  "; content=Call back; type=Note; entityRef=<#ZKPEntity id=7; type=customer>>");
}

TEST(NoteTest, XMLCarriesTypeContentAndEntity) {
    auto note = std::make_shared<ZKPNote>();
    note->setInternalId("N1");
    note->setContent("Call back");
    note->setEntityRef(std::make_shared<ZKPEntity>("7", "customer"));
    const std::string xml = coreztest::squeezedXML(note);
    // Position 0 means that the note element opens the text.
    EXPECT_EQ(xml.find("<note id=\"N1\""), 0u) << xml;
    EXPECT_NE(xml.find("type=\"Note\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<content>Call back</content>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<entity id=\"7\" type=\"customer\""), std::string::npos) << xml;

    // The type read from the XML, "Memo", must replace the "Note" that a new note starts with.
    auto read = std::dynamic_pointer_cast<ZKPNote>(parseXMLData(
        ZKPNote::runtimeClass,
        std::string_view(R"(<note id="N2" type="Memo"><content>Hi</content><entity id="9" type="invoice"/></note>)")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->internalId(), "N2");
    EXPECT_EQ(read->type(), "Memo");
    EXPECT_EQ(read->content(), "Hi");
    ASSERT_TRUE(read->entityRef());
    EXPECT_EQ(read->entityRef()->id(), "9");
    EXPECT_EQ(read->entityRef()->type(), "invoice");
}

}  // namespace
