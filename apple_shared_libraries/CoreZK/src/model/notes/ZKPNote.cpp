#include "model/notes/ZKPNote.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNote::runtimeClass = base::ClassBuilder<ZKPNote, ZKPEntityBase>::lazy(
    "ZKPNote", [](base::ClassBuilder<ZKPNote, ZKPEntityBase>& c) {
        c.property("content", &ZKPNote::content_)
            .property("type", &ZKPNote::type_)
            .property("entityRef", &ZKPNote::entityRef_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNote", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("type");
                           node.addSimpleChildElement("content");
                           node.addChildElement("entity", "entityRef");
                       }});

}  // namespace

ZKPNote::ZKPNote() : type_("Note") {}

std::shared_ptr<base::Object> ZKPNote::copy() const {
    auto made = std::static_pointer_cast<ZKPNote>(ZKPEntityBase::copy());
    made->content_ = content_;
    made->type_ = type_;
    made->entityRef_ = entityRef_;
    return made;
}

std::string ZKPNote::description() const {
    return base::format("<#ZKPNote %@; content=%@; type=%@; entityRef=%@>", ZKPEntityBase::description(), content_,
                        type_, entityRef_ ? entityRef_->description() : std::string("(null)"));
}
