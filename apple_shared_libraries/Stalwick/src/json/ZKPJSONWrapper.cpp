#include "json/ZKPJSONWrapper.h"

#include <climits>

#include "base/Strings.h"

namespace {

enum class StepKind { Plain, Array, Malformed };

struct Step {
    StepKind kind = StepKind::Plain;
    std::string_view name;   // the key, or the array's name
    std::string_view index;  // the text between the brackets
};

Step parseStep(std::string_view step) {
    const auto open = step.find('[');
    if (open == std::string_view::npos) return {StepKind::Plain, step, {}};
    const auto close = step.find(']');
    if (close == std::string_view::npos || close < open) return {StepKind::Malformed, {}, {}};
    return {StepKind::Array, step.substr(0, open), step.substr(open + 1, close - open - 1)};
}

// Leading white space, an optional sign and leading digits, saturating at the 32-bit limits; 0 when none.
std::int32_t indexValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<std::int64_t>(INT_MAX) + 1) v = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<std::int32_t>(v);
}

base::Value newDictionary() {
    base::Dictionary d;
    d.reserve(5);
    return base::Value(std::move(d));
}

// The array stored under the name, created empty when missing; null when the name holds something else.
base::Array* arrayFor(base::Dictionary& dictionary, std::string_view name) {
    base::Value* v = dictionary.find(name);
    if (!v) {
        base::Array a;
        a.reserve(5);
        dictionary.set(std::string(name), base::Value(std::move(a)));
        v = dictionary.find(name);
    }
    return v->asArray();
}

// A key-value lookup: a dictionary's value, or through an array the list of each element's value.
std::optional<base::Value> lookup(const base::Value& target, std::string_view key) {
    if (const base::Dictionary* d = target.asDictionary()) {
        const base::Value* v = d->find(key);
        return v ? std::optional(*v) : std::nullopt;
    }
    if (const base::Array* a = target.asArray()) {
        base::Array out;
        out.reserve(a->size());
        for (const base::Value& e : *a) out.push_back(lookup(e, key).value_or(base::Value()));
        return base::Value(std::move(out));
    }
    return std::nullopt;
}

std::optional<base::Value> lookup(const base::Dictionary& target, std::string_view key) {
    const base::Value* v = target.find(key);
    return v ? std::optional(*v) : std::nullopt;
}

}  // namespace

std::optional<std::string> zkp_getArrayPropertyForKey(std::string_view step, std::int32_t* outIndex) {
    const Step s = parseStep(step);
    if (s.kind != StepKind::Array) return std::nullopt;
    if (outIndex) *outIndex = s.index.empty() ? -1 : indexValue(s.index);
    return std::string(s.name);
}

base::Value* zkp_getSubObjHash(base::Dictionary& dictionary, std::string_view step) {
    const Step s = parseStep(step);
    if (s.kind == StepKind::Malformed) return nullptr;
    if (s.kind == StepKind::Plain) {
        if (base::Value* v = dictionary.find(s.name)) return v;
        dictionary.set(std::string(s.name), newDictionary());
        return dictionary.find(s.name);
    }
    base::Array* array = arrayFor(dictionary, s.name);
    if (!array) return nullptr;
    const std::int32_t index = indexValue(s.index);
    if (index == -1 || static_cast<std::size_t>(index) == array->size()) {
        array->push_back(newDictionary());
        return &array->back();
    }
    if (index >= 0 && static_cast<std::size_t>(index) < array->size()) return &(*array)[static_cast<std::size_t>(index)];
    return nullptr;
}

void zkp_setLeafValue(base::Dictionary& dictionary, std::optional<base::Value> value, std::string_view step) {
    const Step s = parseStep(step);
    if (s.kind == StepKind::Malformed) return;
    if (s.kind == StepKind::Plain) {
        if (value)
            dictionary.set(std::string(s.name), std::move(*value));
        else
            (void)dictionary.remove(s.name);  // nothing to remove is fine
        return;
    }
    if (!value) return;
    base::Array* array = arrayFor(dictionary, s.name);
    if (!array) return;
    const std::int32_t index = indexValue(s.index);
    if (index == -1) {
        array->push_back(std::move(*value));
    } else if (index >= 0 && static_cast<std::size_t>(index) <= array->size()) {
        array->insert(array->begin() + index, std::move(*value));
    }
}

void setJSONValue(base::Dictionary& dictionary, std::optional<base::Value> value, std::string_view keyPath) {
    // The steps are walked in place: a body write makes no list of pieces.
    base::Dictionary* current = &dictionary;
    std::size_t start = 0;
    for (std::size_t dot = keyPath.find('.'); dot != std::string_view::npos; dot = keyPath.find('.', start)) {
        base::Value* next = zkp_getSubObjHash(*current, keyPath.substr(start, dot - start));
        if (!next || !next->asDictionary()) return;
        current = next->asDictionary();
        start = dot + 1;
    }
    zkp_setLeafValue(*current, std::move(value), keyPath.substr(start));
}

void setJSONKeyValuePairs(base::Dictionary& dictionary,
                          std::initializer_list<std::pair<std::string_view, std::optional<base::Value>>> pairs) {
    for (const auto& [path, value] : pairs)
        if (value) setJSONValue(dictionary, *value, path);
}

const base::Value* zkp_getValueForKey(const base::Dictionary& dictionary, std::string_view step) {
    const Step s = parseStep(step);
    if (s.kind == StepKind::Malformed) return nullptr;
    const base::Value* v = dictionary.find(s.name);
    if (s.kind == StepKind::Plain || !v) return v;
    const base::Array* array = v->asArray();
    if (!array) return nullptr;
    const std::int32_t index = indexValue(s.index);
    if (index == -1) return array->empty() ? nullptr : &array->back();
    if (index >= 0 && static_cast<std::size_t>(index) < array->size()) return &(*array)[static_cast<std::size_t>(index)];
    return nullptr;
}

bool jsonValueInPlace(const base::Dictionary& dictionary, std::string_view keyPath, const base::Value*& value) {
    if (keyPath.find('[') != std::string_view::npos) return false;
    const base::Dictionary* current = &dictionary;
    for (std::size_t start = 0;;) {
        const std::size_t dot = keyPath.find('.', start);
        value = current->find(keyPath.substr(start, dot - start));
        if (!value || dot == std::string_view::npos) return true;
        current = value->asDictionary();
        if (!current) return false;
        start = dot + 1;
    }
}

std::optional<base::Value> jsonValueForKeyPath(const base::Dictionary& dictionary, std::string_view keyPath) {
    // Through dictionaries only, the steps are found in place and only the last value is copied.
    if (const base::Value* held = nullptr; jsonValueInPlace(dictionary, keyPath, held))
        return held ? std::optional(*held) : std::nullopt;
    const bool plain = keyPath.find('[') == std::string_view::npos;
    const auto steps = base::split(keyPath, '.');
    if (plain) {
        std::optional<base::Value> current = lookup(dictionary, steps.front());
        for (std::size_t i = 1; i < steps.size() && current; ++i) current = lookup(*current, steps[i]);
        return current;
    }
    const base::Dictionary* current = &dictionary;
    const base::Value* value = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!current) return std::nullopt;
        value = zkp_getValueForKey(*current, steps[i]);
        if (!value) return std::nullopt;
        current = value->asDictionary();
    }
    return value ? std::optional(*value) : std::nullopt;
}

base::Array jsonValuesForKeyPaths(const base::Dictionary& dictionary, const std::vector<std::string_view>& keyPaths) {
    base::Array out;
    out.reserve(keyPaths.size());
    for (std::string_view path : keyPaths) out.push_back(jsonValueForKeyPath(dictionary, path).value_or(base::Value()));
    return out;
}

std::optional<base::Value> valueFromKeySteps(const base::Dictionary& dictionary, const std::vector<std::string_view>& keys) {
    if (keys.empty()) return base::Value(dictionary);
    std::optional<base::Value> current = lookup(dictionary, keys.front());
    for (std::size_t i = 1; i < keys.size() && current; ++i) current = lookup(*current, keys[i]);
    return current;
}
