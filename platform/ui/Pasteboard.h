#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"

namespace ui {

inline constexpr std::string_view kPasteboardNameGeneral = "general";
inline constexpr std::string_view kPasteboardNameDrag = "drag";
inline constexpr std::string_view kPasteboardTypeString = "text/plain";
inline constexpr std::string_view kPasteboardTypeURL = "text/uri-list";
inline constexpr std::string_view kPasteboardTypeFileURL = "file-url";

// A named store of data by type, shared by whoever asks for the same name: copy and paste go through the
// general pasteboard, drags through the drag pasteboard. Every declaration or clear bumps the change count.
// Main thread only.
class Pasteboard {
public:
    static std::shared_ptr<Pasteboard> general();
    static std::shared_ptr<Pasteboard> withName(std::string_view name);
    // A pasteboard of its own, named uniquely.
    static std::shared_ptr<Pasteboard> withUniqueName();
    // Forgets every pasteboard (tests).
    static void resetAll();

    const std::string& name() const { return name_; }
    std::int64_t changeCount() const { return changeCount_; }

    // Empties the pasteboard and names the types that will be written; owner is kept weakly. Answers the
    // new change count.
    std::int64_t declareTypes(const std::vector<std::string>& types, const std::shared_ptr<void>& owner = {});
    // Adds types to those declared; answers the change count.
    std::int64_t addTypes(const std::vector<std::string>& types, const std::shared_ptr<void>& owner = {});
    std::int64_t clearContents();
    const std::vector<std::string>& types() const { return types_; }
    std::shared_ptr<void> owner() const { return owner_.lock(); }
    // The first of types that the pasteboard holds.
    std::optional<std::string> availableTypeFromArray(const std::vector<std::string>& types) const;

    // Writing a type that was not declared is refused (false).
    bool setData(const base::Data& data, std::string_view type);
    bool setString(std::string_view string, std::string_view type);
    std::optional<base::Data> dataForType(std::string_view type) const;
    std::optional<std::string> stringForType(std::string_view type) const;

    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    std::int64_t changeCount_ = 0;
    std::vector<std::string> types_;
    std::map<std::string, base::Data, std::less<>> data_;
    std::weak_ptr<void> owner_;
};

}  // namespace ui
