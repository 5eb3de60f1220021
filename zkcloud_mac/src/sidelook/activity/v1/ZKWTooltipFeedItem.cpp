/*
 * Presents a tip whose title and text are read through singleText from the record's properties,
 * not from its action; a title that cannot be read leaves the item untitled, and the base class
 * then hides it.
 */
#include "sidelook/activity/v1/ZKWTooltipFeedItem.h"

#include "base/ClassBuilder.h"

const base::Class& ZKWTooltipFeedItem::runtimeClass =
    base::ClassBuilder<ZKWTooltipFeedItem, ZKWActivityFeedItem>::lazy("ZKWTooltipFeedItem", [](auto&) {});

ZKWTooltipFeedItem::ZKWTooltipFeedItem(const std::shared_ptr<VexoActivityItem>& record)
    : ZKWActivityFeedItem(record, kTypeTooltip) {
    setIcon(std::string(kIconInformation));
    setTitle(getTitleString());
}

std::string ZKWTooltipFeedItem::singleText(std::string_view key) const {
    const auto* array = propertyValue(key).asArray();
    // Exactly one element is required: ["A", "B"] gives "" rather than "A". So does [5], because
    // firstText accepts only text.
    if (!array || array->size() != 1) return "";
    return firstText(array).value_or("");
}

ui::AttributedString ZKWTooltipFeedItem::attributedTitle() const {
    return ui::AttributedString(title(), titleAttributes());
}

ui::AttributedString ZKWTooltipFeedItem::attributedSubtitle() const {
    return ui::AttributedString(singleText("text"), subtitleAttributes());
}
