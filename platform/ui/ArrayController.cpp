#include "ui/ArrayController.h"

namespace ui {

void ArrayController::setContent(base::Array content) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    source_ = nullptr;
    content_ = std::move(content);
    rearrangeObjects();
}

void ArrayController::bindContent(std::function<base::Array()> source) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    source_ = std::move(source);
    contentDidChange();
}

void ArrayController::contentDidChange() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (source_) content_ = source_();
    rearrangeObjects();
}

void ArrayController::addObject(base::Value object) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (clearsFilterOnInsertion_) filter_ = nullptr;
    content_.push_back(std::move(object));
    rearrangeObjects();
}

void ArrayController::setFilterPredicate(Predicate predicate) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    filter_ = std::move(predicate);
    rearrangeObjects();
}

void ArrayController::rearrangeObjects() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    arranged_.clear();
    for (const auto& object : content_)
        if (!filter_ || filter_(object)) arranged_.push_back(object);
    if (selection_ >= static_cast<std::int64_t>(arranged_.size())) selection_ = -1;
    ++arrangements_;
    if (didArrange_) {
        auto handler = didArrange_;  // the handler may replace itself
        handler();
    }
}

void ArrayController::setSelectionIndex(std::int64_t index) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    selection_ = index >= 0 && index < static_cast<std::int64_t>(arranged_.size()) ? index : -1;
}

base::Value ArrayController::selectedObject() const {
    if (selection_ < 0) return {};
    return arranged_[static_cast<std::size_t>(selection_)];
}

}  // namespace ui
