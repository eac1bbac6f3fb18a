/*
 * Checks that JsonTextWriter produces the same characters as building a JSON tree and dumping it.
 * A record's Fields method feeds both routes, so any difference lies in how the values are
 * written. The values sit where hand-written number output tends to go wrong: digit counts, signs,
 * type limits and long lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/enums.h"
#include "game/json_text.h"

namespace fb {
namespace {

// Its underlying type is a one-byte integer, which must come out as a number such as -100 and not
// as a character.
enum class Signed : int8_t { Low = -100, Zero = 0, High = 100 };

struct Inner {
    int32_t a = 0;
    std::vector<bool> flags;
    template <class V>
    void Fields(V& v) {
        v("a", a);
        v("flags", flags);
    }
};

struct Record {
    bool yes = false;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint32_t u32 = 0;
    Signed small = Signed::Zero;
    std::vector<int32_t> ints;
    std::vector<int64_t> longs;
    std::vector<uint32_t> unsignedInts;
    std::vector<CardLocation> places;
    std::vector<Signed> signedEnums;
    std::shared_ptr<Inner> inner;
    std::vector<Inner> inners;
    template <class V>
    void Fields(V& v) {
        v("yes", yes);
        v("i32", i32);
        v("i64", i64);
        v("u32", u32);
        v("small", small);
        v("ints", ints);
        v("longs", longs);
        v("unsignedInts", unsignedInts);
        v("places", places);
        v("signedEnums", signedEnums);
        v("inner", inner);
        v("inners", inners);
    }
};

// Finish has to follow the last field and come before the string is read, as it completes the
// text.
std::string Written(Record& r) {
    std::string out;
    JsonTextWriter w(out);
    r.Fields(w);
    w.Finish();
    return out;
}

// Numbers are written in place, not through the JSON library: the text must still be its own.
TEST(JsonTextWriter, WritesNumbersListsAndNestedObjectsLikeTheJsonLibrary) {
    // Default values cover the empty lists and the null pointer.
    Record empty;
    EXPECT_EQ(Written(empty), json::Dump(json::ToJson(empty)));

    Record r;
    r.yes = true;
    r.i32 = INT32_MIN;
    r.i64 = INT64_MAX;
    r.u32 = UINT32_MAX;
    r.small = Signed::Low;
    // The values change digit count at 9 to 10 and 99 to 100. INT32_MIN is included because its
    // positive counterpart does not fit in int32_t.
    r.ints = {0, -1, 7, 9, 10, 42, 99, 100, -10, INT32_MAX, INT32_MIN, 1000000};
    r.unsignedInts = {0, 9, 10, 99, 100, UINT32_MAX};
    r.longs = {INT64_MIN, 0, INT64_MAX};
    r.places = {CardLocation::Hand, CardLocation::Board, CardLocation::RemovedFromGame};
    r.signedEnums = {Signed::Low, Signed::High, Signed::Zero};
    r.inner = std::make_shared<Inner>();
    r.inner->a = -5;
    r.inner->flags = {true, false};
    r.inners = {Inner{}, *r.inner};
    const std::string text = Written(r);
    EXPECT_EQ(text, json::Dump(json::ToJson(r)));
    // A literal text as well, so the check does not rest on the library alone.
    EXPECT_NE(text.find("\"ints\":[0,-1,7,9,10,42,99,100,-10,2147483647,-2147483648,1000000]"), std::string::npos) << text;

    // A long list of the longest numbers still fits the room made for it.
    Record many;
    // INT32_MIN takes 11 characters and INT64_MIN 20; with commas the lists need about 6000 and
    // 6300.
    many.ints.assign(500, INT32_MIN);
    many.longs.assign(300, INT64_MIN);
    EXPECT_EQ(Written(many), json::Dump(json::ToJson(many)));

    // Appending keeps what the string already held.
    std::string out = "prefix";
    JsonTextWriter::Write(out, std::vector<int32_t>{3, -4});
    EXPECT_EQ(out, "prefix[3,-4]");
}

}  // namespace
}  // namespace fb
