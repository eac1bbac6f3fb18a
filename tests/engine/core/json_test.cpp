/*
 * Round-trips small structs through JSON text and checks the exact output and the error messages.
 * Each struct lists its members once in a Fields template, and the same list serves ToJson for
 * writing and FromJson for reading, so a member's name and place are fixed in one spot. Failures
 * come back as a status or an empty optional, which the tests read instead of catching exceptions.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

using namespace fb::json;

namespace {
enum class Zone { Limbo, DrawPile, Hand };

struct Inner {
    int lane = -1;
    template <class V>
    void Fields(V& v) {
        v("lane", lane);
    }
};

struct Base {
    int saveID = 0;
    std::optional<std::string> className;
    template <class V>
    void Fields(V& v) {
        v("saveID", saveID);
        v("className", className);
    }
};

struct Derived : Base {
    Zone zone = Zone::Limbo;
    bool tapped = false;
    float offset = 0;
    std::vector<int> ids;
    std::shared_ptr<Inner> target;
    template <class V>
    void Fields(V& v) {
        // Called first so the inherited members lead the text; without this call saveID and
        // className would be neither written nor read.
        Base::Fields(v);
        v("zone", zone);
        v("tapped", tapped);
        v("offset", offset);
        v("ids", ids);
        v("target", target);
    }
};
}  // namespace

TEST(JsonFields, WritesInDeclaredOrderWithNullsAndNumbersForEnums) {
    Derived d;
    d.saveID = 7;
    // Hand is the third enumerator, so it is written as 2.
    d.zone = Zone::Hand;
    d.ids = {1, 2};
    EXPECT_EQ(Dump(ToJson(d)),
              R"({"saveID":7,"className":null,"zone":2,"tapped":false,"offset":0.0,"ids":[1,2],"target":null})");
}

TEST(JsonFields, RoundTripsAndKeepsDefaultsForAbsentMembers) {
    Derived d;
    d.saveID = 3;
    d.className = "Fort";
    d.tapped = true;
    d.target = std::make_shared<Inner>();
    d.target->lane = 2;
    Derived back;
    ASSERT_TRUE(FromJson(ToJson(d), back).ok);
    EXPECT_EQ(Dump(ToJson(back)), Dump(ToJson(d)));

    Derived partial;
    ASSERT_TRUE(FromJson(*Parse(R"({"saveID":5})"), partial).ok);
    EXPECT_EQ(partial.saveID, 5);
    EXPECT_FALSE(partial.className.has_value());
    EXPECT_EQ(partial.target, nullptr);
}

TEST(JsonFields, RejectsWrongTypesAndOutOfRangeNumbers) {
    // The error names the path to the bad value: the second element of ids gives ids[1], a nested
    // member target.lane. 4294967296 is 2^32, too big for an int, and 1e39 fits a double but not a
    // float.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"saveID":"x"})", "saveID: expected a number"},
        {R"({"saveID":4294967296})", "saveID: number out of range"},
        {R"({"saveID":1.5})", "saveID: expected a whole number"},
        {R"({"tapped":1})", "tapped: expected a boolean"},
        {R"({"ids":[1,"a"]})", "ids[1]: expected a number"},
        {R"({"target":{"lane":true}})", "target.lane: expected a number"},
        {R"({"offset":1e39})", "offset: number out of range"},
    };
    for (const auto& c : cases) {
        Derived d;
        auto st = FromJson(*Parse(c.text), d);
        EXPECT_FALSE(st.ok) << c.text;
        EXPECT_EQ(st.error, c.error) << c.text;
    }
}

TEST(JsonFields, ParseNeverThrows) {
    std::string err;
    EXPECT_FALSE(Parse("{\"a\":", &err).has_value());
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(Parse("[]").has_value());
}
