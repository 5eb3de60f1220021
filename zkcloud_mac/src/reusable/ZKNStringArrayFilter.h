#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Filters a list of strings by a typed term, reusing the last result while the term stays the same and,
// over a sorted list, narrowing the last result while the term only grows. Main thread only.
class ZKNStringArrayFilter {
public:
    using Strings = std::vector<std::string>;
    // (term, element) → whether the element matches.
    using MatchBlock = std::function<bool(const std::string& term, const std::string& element)>;

    static constexpr std::string_view kInvalidInitializerException = "InvalidInitializer";
    // Raised by the plain initializer.
    class Exception : public std::logic_error {
    public:
        Exception(std::string_view name, const std::string& reason) : std::logic_error(reason), name_(name) {}
        const std::string& name() const { return name_; }

    private:
        std::string name_;
    };

    // Not allowed: throws Exception "InvalidInitializer" ("Call one of the other initializers").
    ZKNStringArrayFilter();
    ZKNStringArrayFilter(std::optional<Strings> array, MatchBlock block);
    // With the default match, stringCompare().
    explicit ZKNStringArrayFilter(std::optional<Strings> array);

    // The elements matching the cleaned term (trimmed; none is ""); an empty term matches nothing.
    Strings filter(const std::optional<std::string>& term);
    // A new list (none is empty); the next filter() computes afresh.
    void updateArray(std::optional<Strings> array);

    // A term matches an element that begins with it, or any of whose blank-separated words begins with
    // it, ignoring case; an empty term or element never matches.
    static bool stringCompare(std::string_view term, std::string_view stringToSearch);

    const Strings& array() const { return array_; }
    void setArray(std::optional<Strings> array) { array_ = std::move(array).value_or(Strings()); }
    const std::optional<std::string>& searchTerm() const { return searchTerm_; }
    void setSearchTerm(std::optional<std::string> term) { searchTerm_ = std::move(term); }
    const Strings& previousResults() const { return previousResults_; }
    void setPreviousResults(Strings results) { previousResults_ = std::move(results); }
    bool isChanged() const { return isChanged_; }
    // The caller's promise that the matches of any term form one run of the list.
    bool isArraySorted() const { return isArraySorted_; }
    void setIsArraySorted(bool sorted) { isArraySorted_ = sorted; }

private:
    bool isSameSearch(const std::optional<std::string>& term) const;
    bool narrowsPreviousSearch(const std::string& term) const;

    Strings array_;
    std::optional<std::string> searchTerm_;
    Strings previousResults_;
    bool isChanged_ = false;
    bool isArraySorted_ = false;
    MatchBlock block_;
};
