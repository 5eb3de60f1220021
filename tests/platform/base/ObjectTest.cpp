/*
 * Checks how long base::Object keeps the objects associated with it, and which way a key goes when
 * a value is set by name. Tracked counts destructions through a pointer to the test's own counter,
 * so each release shows at once. KeyRecorder registers two properties through ClassBuilder and
 * overrides two hooks, which record the keys and paths that reach them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Object.h"
#include "base/Value.h"

namespace {

struct Tracked {
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() { ++*destroyed_; }
    int* destroyed_;
};

TEST(ObjectTest, AssociatedObjectsLiveAsLongAsTheirObject) {
    int destroyed = 0;
    // Both keys hold 0, so only their addresses tell them apart.
    const int keyA = 0, keyB = 0;
    {
        base::Object object;
        object.setAssociatedObject(&keyA, std::make_shared<Tracked>(&destroyed));
        object.setAssociatedObject(&keyB, std::make_shared<Tracked>(&destroyed));
        EXPECT_TRUE(object.associatedObject(&keyA));
        EXPECT_FALSE(object.associatedObject(&destroyed));

        object.setAssociatedObject(&keyA, std::make_shared<Tracked>(&destroyed));  // replaces
        EXPECT_EQ(destroyed, 1);
        object.setAssociatedObject(&keyB, nullptr);  // removes
        EXPECT_EQ(destroyed, 2);
        EXPECT_FALSE(object.associatedObject(&keyB));

        base::Object copy(object);  // copies start without any
        EXPECT_FALSE(copy.associatedObject(&keyA));
    }
    // Replacing under keyA gave 1 and removing keyB gave 2; the replacement dies with the object,
    // and the empty copy adds nothing.
    EXPECT_EQ(destroyed, 3);
}

}  // namespace

namespace {

class KeyRecorder : public base::Object {
public:
    bool setValueForUndefinedKey(const base::Value& value, std::string_view key) override {
        undefined.emplace_back(key);
        // The hook's answer becomes the result of setValueForKey: a null value is accepted here, a
        // number refused.
        return value.isNull();
    }
    bool setValueForKeyPath(const base::Value& value, std::string_view keyPath) override {
        paths.emplace_back(keyPath);
        // Without this forwarding the path would be recorded but the property left unset.
        return base::Object::setValueForKeyPath(value, keyPath);
    }
    int count() const { return count_; }
    std::string name_;
    int count_ = 0;
    std::vector<std::string> undefined;
    std::vector<std::string> paths;
    static const base::Class& runtimeClass;
};

// "name" is bound to a data member and can be written; "count" is bound to a const getter and can
// only be read.
const base::Class& KeyRecorder::runtimeClass = base::ClassBuilder<KeyRecorder>("ObjectTestKeyRecorder")
                                                   .property("name", &KeyRecorder::name_)
                                                   .property("count", &KeyRecorder::count);

TEST(ObjectTest, UndefinedKeysGoToTheOverridableHook) {
    KeyRecorder recorder;
    base::Object& object = recorder;
    EXPECT_TRUE(object.setValueForKey(base::Value("Ada"), "name"));
    // The brackets are not parsed: the hook receives "lines[2]" whole, as one unknown key.
    EXPECT_TRUE(object.setValueForKey(base::Value(), "lines[2]"));
    EXPECT_FALSE(object.setValueForKey(base::Value(1), "other"));
    EXPECT_FALSE(object.setValueForKey(base::Value(3), "count"));  // read-only: a known key, no hook
    EXPECT_EQ(recorder.undefined, (std::vector<std::string>{"lines[2]", "other"}));
    EXPECT_EQ(recorder.name_, "Ada");

    EXPECT_TRUE(object.setValueForKeyPath(base::Value("Bo"), "name"));
    EXPECT_EQ(recorder.paths, std::vector<std::string>{"name"});
    EXPECT_EQ(recorder.name_, "Bo");

    base::Object plain;
    // The base class hook refuses unknown keys even for a null value.
    EXPECT_FALSE(plain.setValueForKey(base::Value(), "anything"));
}

}  // namespace
