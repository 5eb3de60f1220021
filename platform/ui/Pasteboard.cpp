#include "ui/Pasteboard.h"

#include <algorithm>

#include "base/SequenceChecker.h"

namespace ui {
namespace {

std::map<std::string, std::shared_ptr<Pasteboard>, std::less<>>& boards() {
    static std::map<std::string, std::shared_ptr<Pasteboard>, std::less<>> all;
    return all;
}

}  // namespace

std::shared_ptr<Pasteboard> Pasteboard::general() { return withName(kPasteboardNameGeneral); }

std::shared_ptr<Pasteboard> Pasteboard::withName(std::string_view name) {
    ZK_DCHECK_MAIN_THREAD();
    auto& all = boards();
    if (auto it = all.find(name); it != all.end()) return it->second;
    auto board = std::make_shared<Pasteboard>(std::string(name));
    all.emplace(std::string(name), board);
    return board;
}

std::shared_ptr<Pasteboard> Pasteboard::withUniqueName() {
    static std::uint64_t next = 1;
    std::string name;
    do name = "unique-" + std::to_string(next++);
    while (boards().contains(name));
    return withName(name);
}

void Pasteboard::resetAll() { boards().clear(); }

std::int64_t Pasteboard::declareTypes(const std::vector<std::string>& types, const std::shared_ptr<void>& owner) {
    ZK_DCHECK_MAIN_THREAD();
    types_.clear();
    data_.clear();
    return addTypes(types, owner);
}

std::int64_t Pasteboard::addTypes(const std::vector<std::string>& types, const std::shared_ptr<void>& owner) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& type : types)
        if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
    owner_ = owner;
    return ++changeCount_;
}

std::int64_t Pasteboard::clearContents() {
    ZK_DCHECK_MAIN_THREAD();
    types_.clear();
    data_.clear();
    owner_.reset();
    return ++changeCount_;
}

std::optional<std::string> Pasteboard::availableTypeFromArray(const std::vector<std::string>& types) const {
    for (const auto& type : types)
        if (std::find(types_.begin(), types_.end(), type) != types_.end()) return type;
    return std::nullopt;
}

bool Pasteboard::setData(const base::Data& data, std::string_view type) {
    ZK_DCHECK_MAIN_THREAD();
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) return false;
    data_.insert_or_assign(std::string(type), data);
    return true;
}

bool Pasteboard::setString(std::string_view string, std::string_view type) {
    return setData(base::Data::fromString(string), type);
}

std::optional<base::Data> Pasteboard::dataForType(std::string_view type) const {
    ZK_DCHECK_MAIN_THREAD();
    if (auto it = data_.find(type); it != data_.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> Pasteboard::stringForType(std::string_view type) const {
    if (auto data = dataForType(type)) return data->toString();
    return std::nullopt;
}

}  // namespace ui
