// Arguments of operations called by name (script `call`, UI bindings,
// delayed calls): a number that does not fit an int must not arrive as some
// other int, nor as 0.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "tests/platform/LogCapture.h"

using namespace furrow;

namespace {

// Text is parsed into a Value and converted to an int, first on its own against a table, then as
// the argument of a component method called by name. An empty optional means there is no fitting
// int, which keeps a refusal distinct from a real 0.
struct IntCase {
    const char* text;
    std::optional<int> expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.text; }

class ValueToInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ValueToInt, ConvertsOnlyWhatFits) { EXPECT_EQ(Value::parse(GetParam().text).asInt(), GetParam().expected); }

// Covers both int limits and rounding: 2.6 gives 3, not 2. 4294967496 is 2^32 + 200, so cutting it
// to 32 bits would yield a plausible 200. The lowest int is written as a subtraction because
// 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, ValueToInt,
                         ::testing::Values(IntCase{"7", 7}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2.6", 3},
                                           IntCase{"99999999999", std::nullopt}, IntCase{"4294967496", std::nullopt},
                                           IntCase{"-1e12", std::nullopt}, IntCase{"3e38", std::nullopt},
                                           IntCase{"inf", std::nullopt}, IntCase{"seven", std::nullopt}),
                         [](const auto& info) {
                             // Test names may not hold signs or dots, so "-1e12" becomes "_1e12"
                             // and "2.6" becomes "2_6".
                             std::string n = info.param.text;
                             for (auto& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

class Purse : public Component {
public:
    int total = 0;
    // Counted apart from total, because a refused argument passed on as 0 would leave the total
    // unchanged.
    int calls = 0;
    void Add(int n) {
        total += n;
        ++calls;
    }
    static void reflect(Reflector<Purse>& r) { r.op("Add", &Purse::Add); }
};

TEST(CallByName, AnArgumentThatDoesNotFitIsRefusedNotPassedOn) {
    TypeRegistry::global().add<Purse>();
    // Set up before the calls below, so that the errors of both refusals are collected.
    test::LogCapture logs;
    Engine engine;
    auto* purse = engine.createObject("Purse").addComponent<Purse>();
    EXPECT_TRUE(purse->call("Add", Value::parse("40")));
    EXPECT_FALSE(purse->call("Add", Value::parse("99999999999")));
    EXPECT_FALSE(purse->call("Add", Value::parse("lots")));
    EXPECT_EQ(purse->calls, 1);
    EXPECT_EQ(purse->total, 40);
    const auto errors = logs.errors();
    ASSERT_EQ(errors.size(), 2u);
    // The message shows 100000000000 for the typed 99999999999 because the number is held as a
    // float, which cannot represent it exactly.
    EXPECT_NE(errors[0].find("Purse.Add takes int: float \"100000000000\" is not one"), std::string::npos) << errors[0];
}

}  // namespace
