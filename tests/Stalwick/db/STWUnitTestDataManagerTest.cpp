#include "db/STWUnitTestDataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bundle.h"
#include "base/Calendar.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Coding.h"
#include "base/Files.h"
#include "db/PropertyDescription.h"
#include "db/STWUnitTestDataCoder.h"
#include "db/STWUnitTestDataPremise.h"
#include "support/TestHome.h"

namespace fixture {

std::optional<std::string> text(const base::Value& v) {
    return v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt;
}

class FxAddress : public base::Object, public base::Coding {
public:
    std::optional<std::string> city;
    std::optional<std::string> postalCode;

    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder& coder) override {
        city = text(coder.decodeObjectForKey("city"));
        postalCode = text(coder.decodeObjectForKey("postalCode"));
        return true;
    }
};

class FxEntity : public base::Object, public base::Coding {
public:
    std::optional<std::string> internalId;
    bool isDeleted = false;

    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder& coder) override {
        internalId = text(coder.decodeObjectForKey("internalId"));
        isDeleted = coder.decodeBoolForKey("isDeleted");
        return true;
    }
};

class FxCustomer : public FxEntity {
public:
    std::optional<std::string> name;
    std::shared_ptr<FxAddress> billAddr;
    std::int32_t terms = 0;
    double balance = 0;
    std::optional<base::Date> since;
    std::optional<base::Decimal> creditLimit;
    std::optional<double> quantity;  // a number property; the decoded number is kept as it came
    base::Value quantityAsDecoded;
    std::shared_ptr<base::Object> anything;

    bool initWithCoder(base::Coder& coder) override {
        FxEntity::initWithCoder(coder);
        name = text(coder.decodeObjectForKey("name"));
        billAddr = coder.decodeObjectForKey("billAddr").asObjectOf<FxAddress>();
        terms = coder.decodeInt32ForKey("terms");
        balance = coder.decodeDoubleForKey("balance");
        since = coder.decodeObjectForKey("since").asDate();
        const base::Value limit = coder.decodeObjectForKey("creditLimit");
        if (limit.asDecimal()) creditLimit = *limit.asDecimal();
        quantityAsDecoded = coder.decodeObjectForKey("quantity");
        anything = coder.decodeObjectForKey("anything").asObject();
        return true;
    }
};

class FxLine : public base::Object, public base::Coding {
public:
    std::optional<std::string> description;
    std::optional<base::Decimal> amount;

    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder& coder) override {
        description = text(coder.decodeObjectForKey("description"));
        const base::Value v = coder.decodeObjectForKey("amount");
        if (v.asDecimal()) amount = *v.asDecimal();
        return true;
    }
};

class FxInvoice : public FxEntity {
public:
    std::optional<std::string> docNumber;
    std::shared_ptr<FxCustomer> customer;
    std::vector<std::shared_ptr<FxLine>> lines;
    base::Value linesAsDecoded;

    bool initWithCoder(base::Coder& coder) override {
        FxEntity::initWithCoder(coder);
        docNumber = text(coder.decodeObjectForKey("docNumber"));
        customer = coder.decodeObjectForKey("customer").asObjectOf<FxCustomer>();
        linesAsDecoded = coder.decodeObjectForKey("lines");
        if (const base::Array* list = linesAsDecoded.asArray())
            for (const auto& line : *list) lines.push_back(line.asObjectOf<FxLine>());
        return true;
    }
};

// Refuses to be built.
class FxRefused : public base::Object, public base::Coding {
public:
    std::optional<std::string> name;
    void encodeWithCoder(base::Coder&) const override {}
    bool initWithCoder(base::Coder&) override { return false; }
};

const base::Class& kAddress = base::ClassBuilder<FxAddress>("FxAddress")
                                  .property("city", &FxAddress::city)
                                  .property("postalCode", &FxAddress::postalCode);
const base::Class& kEntity = base::ClassBuilder<FxEntity>("FxEntity")
                                 .property("internalId", &FxEntity::internalId)
                                 .property("isDeleted", &FxEntity::isDeleted);
const base::Class& kCustomer = base::ClassBuilder<FxCustomer, FxEntity>("FxCustomer")
                                   .property("name", &FxCustomer::name)
                                   .property("billAddr", &FxCustomer::billAddr)
                                   .property("terms", &FxCustomer::terms)
                                   .property("balance", &FxCustomer::balance)
                                   .property("since", &FxCustomer::since)
                                   .property("creditLimit", &FxCustomer::creditLimit)
                                   .property("quantity", &FxCustomer::quantity)
                                   .property("anything", &FxCustomer::anything);
const base::Class& kLine = base::ClassBuilder<FxLine>("FxLine")
                               .property("description", &FxLine::description)
                               .property("amount", &FxLine::amount);
const base::Class& kInvoice = base::ClassBuilder<FxInvoice, FxEntity>("FxInvoice")
                                  .property("docNumber", &FxInvoice::docNumber)
                                  .property("customer", &FxInvoice::customer)
                                  .property("lines", &FxInvoice::lines);
const base::Class& kRefused = base::ClassBuilder<FxRefused>("FxRefused").property("name", &FxRefused::name);

// Upper-cases names and tells what was decoded before.
struct Renamer {
    std::vector<std::string> seenBefore;
    base::Value rename(const base::Value& value, const STWUnitTestDataPremise& premise) {
        seenBefore = premise.entityValues().keys();
        std::string s = value.stringValue();
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return base::Value(s);
    }
    base::Value doubled(const base::Value& value, const STWUnitTestDataPremise&) {
        return base::Value(value.integerValue() * 2);
    }
};

}  // namespace fixture

namespace {

using namespace fixture;

class STWUnitTestDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* saved = std::getenv("ZK_RESOURCES_DIR")) savedResources_ = saved;
        ASSERT_TRUE(base::Files::createDirectory(resources_));
        setenv("ZK_RESOURCES_DIR", resources_.c_str(), 1);
        base::Bundle::resetMain();
    }
    void TearDown() override {
        if (savedResources_)
            setenv("ZK_RESOURCES_DIR", savedResources_->c_str(), 1);
        else
            unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
    }
    std::shared_ptr<STWUnitTestDataManager> load(const std::string& contents,
                                                 STWUnitTestDataManager::NilHandler nilHandler = {}) {
        EXPECT_TRUE(base::Files::writeAtomically(resources_ + "/fixture.txt", base::Data::fromString(contents)));
        return STWUnitTestDataManager::unitTestDataManagerFromFile("fixture.txt", std::move(nilHandler));
    }
    // The failure message of loading and parsing the contents.
    std::string failure(const std::string& contents) {
        try {
            load(contents)->fetchEntities();
        } catch (const base::InternalInconsistency& e) {
            return e.what();
        }
        return "(no failure)";
    }
    static base::Date noonInDays(std::int64_t days) {
        const base::Calendar calendar = base::Calendar::currentCalendar();
        auto c = calendar.components(base::Clock::now());
        c.hour = 12;
        c.minute = c.second = c.nanosecond = 0;
        c.weekday.reset();
        return calendar.dateByAddingDays(*calendar.dateFromComponents(c), days);
    }

    std::string resources_ = zktest::testHome() + "/resources";
    std::optional<std::string> savedResources_;
    base::Clock::VirtualScope clock_;
};

constexpr const char* kGraph =
    "// Customers, with a nested address and an ignored note column\n"
    "ent\tFxCustomer\tinternalId\tname\tbillAddr.city\tbillAddr.postalCode\t//note\tterms\tbalance\tsince\tcreditLimit\t"
    "quantity\tisDeleted\n"
    "v\tFxCustomer\tC1\tAnn\tOslo\t0150\tignored\t30\t1,234.5\t0\t1000.25\ti42\tYES\n"
    "\r\n"
    "   \t \n"
    "Values\tFxCustomer\tC2\tBob\t-nil-\t-nil-\tx\t1,000\t2\t-1\t-nil-\tcA\t0\n"
    "Entity\tFxLine\tdescription\tamount\n"
    "array\t\tlines1\n"
    "v\tFxLine\tWidget\t10.50\n"
    "v\tFxLine\tGadget\t5\n"
    "END\n"
    "s\toneLine\tFxLine\tService\t7\n"
    "ent\tFxInvoice\tdocNumber\tcustomer*name\tlines\n"
    "v\tFxInvoice\t1001\tBob\tlines1\n"
    "v\tFxInvoice\t1002\tAnn\toneLine\t\t\n";

TEST_F(STWUnitTestDataManagerTest, AFileBuildsAGraphWithReferencesNestedObjectsAndLists) {
    std::vector<std::pair<std::shared_ptr<base::Object>, std::vector<std::string>>> nils;
    auto manager = load(kGraph, [&](const auto& entity, const auto& names) { nils.emplace_back(entity, names); });
    const base::Array& top = manager->fetchEntities();
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(&manager->fetchEntities(), &top);  // parsed once

    auto ann = top[0].asObjectOf<FxCustomer>();
    auto bob = top[1].asObjectOf<FxCustomer>();
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->internalId, "C1");
    EXPECT_EQ(ann->name, "Ann");
    ASSERT_TRUE(ann->billAddr);
    EXPECT_EQ(ann->billAddr->city, "Oslo");
    EXPECT_EQ(ann->billAddr->postalCode, "0150");
    EXPECT_EQ(ann->terms, 30);
    EXPECT_EQ(ann->balance, 1234.5);
    EXPECT_EQ(ann->since, noonInDays(0));
    EXPECT_EQ(ann->creditLimit, base::Decimal::fromString("1000.25"));
    EXPECT_EQ(ann->quantityAsDecoded, base::Value(42));
    EXPECT_TRUE(ann->isDeleted);

    ASSERT_TRUE(bob->billAddr);  // the nested object exists, its "-nil-" texts do not
    EXPECT_FALSE(bob->billAddr->city);
    EXPECT_EQ(bob->terms, 1000);
    EXPECT_EQ(bob->since, noonInDays(-1));
    EXPECT_FALSE(bob->creditLimit);
    EXPECT_EQ(bob->quantityAsDecoded, base::Value(65));
    EXPECT_FALSE(bob->isDeleted);

    const base::Array* lines = top[2].asArray();
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(lines->at(0).asObjectOf<FxLine>()->description, "Widget");
    EXPECT_EQ(lines->at(0).asObjectOf<FxLine>()->amount, base::Decimal::fromString("10.5"));
    ASSERT_EQ(top[3].count(), 1u);
    EXPECT_EQ(top[3].at(0).asObjectOf<FxLine>()->description, "Service");

    auto first = top[4].asObjectOf<FxInvoice>();
    auto second = top[5].asObjectOf<FxInvoice>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->customer, bob);  // the same entity, not a copy
    EXPECT_EQ(second->customer, ann);
    ASSERT_EQ(first->lines.size(), 2u);
    EXPECT_EQ(first->lines[1], lines->at(1).asObjectOf<FxLine>());
    ASSERT_EQ(second->lines.size(), 1u);
    EXPECT_EQ(second->lines[0]->description, "Service");

    EXPECT_EQ(manager->arrayForIdentifier("lines1")->size(), 2u);
    EXPECT_EQ(manager->arrayForIdentifier("oneLine")->size(), 1u);
    EXPECT_FALSE(manager->arrayForIdentifier("none"));

    ASSERT_EQ(nils.size(), 1u);
    EXPECT_EQ(nils[0].first, top[1].asObject());
    EXPECT_EQ(nils[0].second, (std::vector<std::string>{"billAddr.city", "billAddr.postalCode", "creditLimit"}));
}

TEST_F(STWUnitTestDataManagerTest, ReferencesSeeEarlierRowsOnlyInnermostLevelFirst) {
    auto manager = load(
        "ent\tFxCustomer\tinternalId\tname\n"
        "ent\tFxInvoice\tdocNumber\tcustomer*name\n"
        "v\tFxCustomer\tOUTER\tAnn\n"
        "v\tFxInvoice\tbefore-Bob\tBob\n"
        "a\t\n"
        "v\tFxCustomer\tINNER1\tAnn\n"
        "v\tFxCustomer\tINNER2\tAnn\n"
        "v\tFxInvoice\tinner\tAnn\n"
        "end\n"
        "v\tFxCustomer\tLATE\tBob\n"
        "v\tFxInvoice\touter\tAnn\n");
    const base::Array& top = manager->fetchEntities();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_FALSE(top[1].asObjectOf<FxInvoice>()->customer);  // Bob comes on a later line
    auto inner = top[2].at(2).asObjectOf<FxInvoice>();
    ASSERT_TRUE(inner->customer);
    EXPECT_EQ(inner->customer->internalId, "INNER1");
    EXPECT_EQ(top[4].asObjectOf<FxInvoice>()->customer->internalId, "OUTER");
}

TEST_F(STWUnitTestDataManagerTest, ValueHandlersRewriteObjectAndScalarValues) {
    auto renamer = std::make_shared<Renamer>();
    auto manager = load(
        "ent\tFxCustomer\tinternalId\tname\tterms\n"
        "v\tFxCustomer\tC1\tann\t1,5\n");
    manager->addSpecialMethod(&Renamer::rename, renamer, "name");
    manager->addSpecialMethod(&Renamer::doubled, renamer, "terms");
    EXPECT_TRUE(manager->hasSpecialMethodForPropertyName("name"));
    EXPECT_FALSE(manager->hasSpecialMethodForPropertyName("internalId"));
    auto customer = manager->fetchEntities().at(0).asObjectOf<FxCustomer>();
    EXPECT_EQ(customer->name, "ANN");
    EXPECT_EQ(renamer->seenBefore, (std::vector<std::string>{"internalId"}));
    EXPECT_EQ(customer->terms, 30);  // "15" doubled: scalars lose their commas before the handler

    try {
        (void)manager->handleSpecialMethodForPropertyName("missing", base::Value("x"), {});
        ADD_FAILURE() << "no failure";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "\rUTERROR: Handler for special method 'missing' not found.");
    }
    // A handler that no longer exists answers nothing.
    renamer.reset();
    EXPECT_TRUE(manager->handleSpecialMethodForPropertyName("name", base::Value("x"), {}).isNull());
}

TEST_F(STWUnitTestDataManagerTest, LineKindsListsAndTheEndOfTheFile) {
    auto manager = load(
        "ENTITY\tFxLine\tdescription\tamount\n"
        "a\t\tempty\n"
        "end\n"
        "Singleton\t\tFxLine\tunnamed\t1\n"
        "v\tFxLine\tlast\t2\t\t\n"
        "end\n"
        "this line is never read\n");
    const base::Array& top = manager->fetchEntities();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], base::Value(base::Array()));
    EXPECT_EQ(manager->arrayForIdentifier("empty")->size(), 0u);
    EXPECT_EQ(top[1].count(), 1u);
    EXPECT_EQ(top[2].asObjectOf<FxLine>()->description, "last");
    EXPECT_EQ(manager->rawLines().size(), 7u);
}

TEST_F(STWUnitTestDataManagerTest, FailuresStopTheLoadWithTheirMessages) {
    const std::string path = resources_ + "/fixture.txt";
    struct Case {
        std::string contents;
        std::string message;
    } cases[] = {
        {"// only a comment\n\nent\tFxLine\tdescription\n   \n",
         "\rUTERROR: Error parsing file at path ‘" + path + "’. At least 2 lines were expected but found only 1."},
        {"ent\tFxLine\tdescription\nx\tFxLine\ta\n",
         "\rUTERROR: Unexpected line type at line 1, “x\tFxLine\ta”. Should be 'ent', 'v', 'a', 'end' or 's'."},
        {"ent\tFxLine\nv\tFxLine\ta\n", "\rUTERROR: Line with less than 3 columns at line 0, “ent\tFxLine”"},
        {"ent\tNoSuchClass\tname\nend\n", "\rUTERROR: Class ‘NoSuchClass’ specified on line 0 was not a recognized class."},
        {"ent\tFxLine\tprice.value\nend\n", "\rUTERROR: Unknown property ‘price’ (‘price.value’) for class ‘FxLine’"},
        {"ent\tFxLine\tdescription\nv\tFxLine\n", "\rUTERROR: Values line with less than 3 columns at line 1, “v\tFxLine”"},
        {"ent\tFxLine\tdescription\ns\tid\tFxLine\n", "\rUTERROR: Singleton line with less than 4 columns at line 1, “s\tid\tFxLine”"},
        {"ent\tFxLine\tdescription\nv\tFxInvoice\t1\n",
         "\rUTERROR: Entity Specification for class ‘FxInvoice’ not found for line 1."},
        {"ent\tFxLine\tdescription\nv\tNoSuchClass\t1\n",
         "\rUTERROR: Class ‘NoSuchClass’ specified on line 1 was not a recognized class."},
        {"ent\tFxRefused\tname\nv\tFxRefused\tx\n", "\rUTERROR: Failed to create entity for line 1."},
        {"ent\tFxLine\tdescription\tamount\nv\tFxLine\ta\t1\tsurplus\n",
         "Number of data values, 3, does not match number of properties, 2, for entity class ‘FxLine’."},
        {"ent\tFxLine\tdescription\tamount\nv\tFxLine\ta\n",
         "Number of data values, 1, does not match number of properties, 2, for entity class ‘FxLine’."},
        {"ent\tFxLine\tdescription\na\t\tx\n", "\rUTERROR: Failed to create array entity for line 2."},
        {"ent\tFxLine\tdescription\ns\tdup\tFxLine\ta\ns\tdup\tFxLine\tb\n",
         "\rUTERROR: An array with the identifier ‘dup’ has already been registered."},
        {"ent\tFxLine\tdescription\ns\tdup\tFxLine\ta\na\t\tdup\nend\n",
         "\rUTERROR: An array with the identifier ‘dup’ has already been registered."},
        {"ent\tFxCustomer\tanything\nv\tFxCustomer\tx\n", "Complex property type 'Object*' not found."},
        {"ent\tFxLine\tdescription\nv\tFxLine\t-nil-\nv\tFxLine\t-nil-\t\t\n", "(no failure)"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.contents), c.message) << c.contents;

    try {
        STWUnitTestDataManager::unitTestDataManagerFromFile("missing.txt");
        ADD_FAILURE() << "no failure";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("\rUTERROR: Encountered error ")) << e.what();
    }
}

TEST_F(STWUnitTestDataManagerTest, TypedNumbers) {
    struct Case {
        const char* text;
        base::Value expected;
    } cases[] = {
        {"", base::Value(0)},
        {"1,234", base::Value(1234)},
        {"1,234.5", base::Value(1234.5)},
        {"0.1", base::Value(static_cast<double>(0.1f))},
        {"i42", base::Value(42)},
        {"i1,5", base::Value(1)},
        {"i99999999999", base::Value(2147483647)},
        {"I-1", base::Value(4294967295LL)},
        {"s70000", base::Value(4464)},
        {"S-1", base::Value(65535)},
        {"q-9000000000", base::Value(-9000000000LL)},
        {"n12abc", base::Value(12)},
        {"cA", base::Value(65)},
        {"CA", base::Value(65)},
        {"BYES", base::Value(true)},
        {"B 007", base::Value(true)},
        {"Bno", base::Value(false)},
        {"f1.5", base::Value(1.5)},
        {"d2.25e2", base::Value(225.0)},
        {"x", base::Value(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(STWUnitTestDataCoder::newNSNumberWithValue(c.text), c.expected) << c.text;
    for (const char* tooShort : {"c", "C"}) {
        try {
            (void)STWUnitTestDataCoder::newNSNumberWithValue(tooShort);
            ADD_FAILURE() << tooShort;
        } catch (const base::InternalInconsistency& e) {
            EXPECT_STREQ(e.what(), "At least two characters are required in the input data.");
        }
    }
    EXPECT_TRUE(STWUnitTestDataCoder::newNSDecimalNumberWithValue("1,5").asDecimal()->isNaN());
    EXPECT_EQ(*STWUnitTestDataCoder::newNSDecimalNumberWithValue("-12.345").asDecimal(), base::Decimal::fromString("-12.345"));
    EXPECT_EQ(STWUnitTestDataCoder::newNSDateWithValue("3").asDate(), noonInDays(3));
    EXPECT_EQ(STWUnitTestDataCoder::newNSDateWithValue("soon").asDate(), noonInDays(0));
}

TEST(STWUnitTestDataCoderTypeTest, DeclaredTypeNamesFromAttributeText) {
    struct Case {
        const char* attributes;
        const char* type;
    } cases[] = {
        {"T@\"String\",&,N,V_name", "String"},
        {"T@\"FxCustomer\",W", "FxCustomer"},
        {"T@,&", "Object*"},
        {"Ti,N", "int"},
        {"Tq", "long long"},
        {"TQ", "unsigned long long"},
        {"Tc,N,GisOpen", "char"},
        {"TB", "bool"},
        {"T^i", "int*"},
        {"T^^d", "double**"},
        {"T[5i]", "int[]"},
        {"T{Point=dd}", "struct {Point=dd}"},
        {"Tb3", "BOOL"},
        {"Tid", "id"},
        {"T:", "SEL"},
    };
    for (const auto& c : cases) EXPECT_EQ(PropertyCodeToStandardTypeString(c.attributes), c.type) << c.attributes;

    EXPECT_EQ(PropertyDescription("FxCustomer", 3, "name").description(),
              "#PropertyDescription: [type=FxCustomer; index=3; referencedProperty=name]");
    EXPECT_EQ(PropertyCodeToStandardTypeString(base::Class::named("FxCustomer")->property("name")->attributes()), "String");
}

}  // namespace
