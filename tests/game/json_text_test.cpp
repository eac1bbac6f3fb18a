// The JSON text written and read straight from the field visitors, checked against the JSON tree
// form: the same text out, and the same objects (or the same refusal) in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/json_text.h"
#include "game/json_text_reader.h"

namespace fb {
namespace {

// The texts carry a zone as its number, so the order here matters: {"zone":2} reads as Hand, while
// the name "hand" is among the refused inputs.
enum class Zone { Limbo, DrawPile, Hand };

struct Inner {
    int lane = -1;
    std::vector<Zone> zones;
    // One walk serves both writing and reading: the visitor gets each member's name together with
    // a reference to it, so a reader can store straight into the member.
    template <class V>
    void Fields(V& v) {
        v("lane", lane);
        v("zones", zones);
    }
};

// Mixes plain values, an optional, an enumeration, lists and nested objects, so that one type
// takes the visitors through all of them. The defaults show through where the input gives no
// value.
struct Record {
    int saveID = 0;
    std::optional<std::string> className;
    std::string text = "default";
    Zone zone = Zone::Limbo;
    bool tapped = false;
    float offset = 0;
    int8_t small = 0;
    std::vector<int> ids;
    // A std::vector<bool> hands out proxies instead of bool references, so a reader cannot fill
    // its elements in place as it can those of the int list.
    std::vector<bool> flags;
    std::vector<int8_t> bytes;
    std::shared_ptr<Inner> target;
    std::vector<Inner> lanes;
    template <class V>
    void Fields(V& v) {
        v("saveID", saveID);
        v("className", className);
        v("text", text);
        v("zone", zone);
        v("tapped", tapped);
        v("offset", offset);
        v("small", small);
        v("ids", ids);
        v("flags", flags);
        v("bytes", bytes);
        v("target", target);
        v("lanes", lanes);
    }
};

// Record has no equality operator, so the tests compare two objects by comparing this text of
// them.
std::string TreeText(Record& r) { return json::Dump(json::ToJson(r)); }

// notJson separates broken syntax from a well-formed text whose values do not fit Record. result
// stays empty unless the read succeeded.
struct Outcome {
    bool ok = false;
    bool notJson = false;
    std::string error;
    std::string result;
};

// Works in two stages, parsing and then filling the record. A syntax fault returns after the first
// stage with error still empty, so there is a message to compare only for type errors.
Outcome ReadByTree(const std::string& text) {
    Outcome o;
    auto parsed = json::Parse(text);
    if (!parsed) {
        o.notJson = true;
        return o;
    }
    Record r;
    auto st = json::FromJson(*parsed, r);
    o.ok = st.ok;
    o.error = st.error;
    if (o.ok) o.result = TreeText(r);
    return o;
}

// Does it in one pass: the callback hands the reader to Record::Fields, and one call reports both
// kinds of failure. The result is still dumped through the tree, so a difference from ReadByTree
// comes from the reading and not from a writer.
Outcome ReadByText(const std::string& text) {
    Outcome o;
    Record r;
    json::ReadStatus st;
    o.ok = ReadJsonObjectText(text, st, o.notJson, [&](JsonTextReader& reader) { r.Fields(reader); });
    o.error = st.error;
    if (o.ok) o.result = TreeText(r);
    return o;
}

TEST(JsonText, StringsAreWrittenAsTheTreeWritesThem) {
    // Two cases pass an explicit length, because "nul\0inside" given as a plain literal would end
    // after "nul". For the malformed UTF-8 cases the test fixes no particular output, only that
    // both writers agree.
    const std::string cases[] = {
        "",
        "plain words",
        "a \"quoted\" back\\slash /",
        "\b\f\n\r\t",
        std::string("\x01\x1f\x7f", 3),
        std::string("nul\0inside", 10),
        "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        "bad \xff byte",
        "cut \xe2\x82",
        "{\"gameEventDataString\":null,\"saveIDs\":[1,2]}",
    };
    for (const std::string& s : cases) {
        // Starting from a non-empty string proves that AppendQuoted adds at the end and keeps what
        // was there.
        std::string out = "prefix";
        json::AppendQuoted(out, s);
        EXPECT_EQ(out, "prefix" + json::Dump(json::Json(s))) << s;
        std::string viaWriter;
        JsonTextWriter::Write(viaWriter, s);
        EXPECT_EQ(viaWriter, json::Dump(json::Json(s))) << s;
    }
}

TEST(JsonText, ReadsWhatTheTreeReadsAndGivesTheSameObject) {
    // Number forms matter here: 1e2 must fill the int saveID with 100, 1e-400 is too small for a
    // double yet must be accepted, and -3.4e38 still fits a float. The last text holds both end
    // values of int and int8_t.
    const char* cases[] = {
        R"({"saveID":7,"className":"Fort","text":"t","zone":2,"tapped":true,"offset":0.25,"small":-128,)"
        R"("ids":[1,-2,30000],"flags":[true,false],"target":{"lane":2,"zones":[0,1]},"lanes":[{"lane":1},{}]})",
        // members in another order, members nobody asks for, white space everywhere
        " \n{ \"lanes\" : [ ] , \"other\" : { \"deep\" : [ 1 , { \"x\" : \"\\\"\" } , null ] } ,\t\"saveID\" : 3 ,"
        " \"ids\" : [ 4 , 5 ] , \"zone\" : 1 } \r\n",
        R"({"tapped":false,"unknown":[true,false,null,1.5e3,"s"],"saveID":9})",
        // an escaped member name, whole numbers written as doubles, nulls keep defaults
        R"({"\u0073aveID":1e2,"small":-0,"zone":2.0,"text":null,"className":null,"target":null,"ids":[1,null,3]})",
        // escapes and text beyond ASCII
        R"({"text":"\u00e9\ud83d\ude00\/\"\\\n\t","className":"é€😀"})",
        "{}",
        R"({"ids":[],"flags":[],"lanes":[{"zones":[]}],"offset":-1.5E-2})",
        R"({"offset":1e-400,"saveID":12300000000000000000000e-20})",
        R"({"offset":-3.4e38})",
        R"({"ids":[2147483647,-2147483648,0],"saveID":2147483647,"small":127,"bytes":[-128,0,127]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const Outcome tree = ReadByTree(text);
        // The tree's success is asserted first, since two failed reads would both leave an empty
        // result and compare equal.
        ASSERT_TRUE(tree.ok) << tree.error;
        const Outcome direct = ReadByText(text);
        ASSERT_TRUE(direct.ok) << direct.error;
        EXPECT_EQ(direct.result, tree.result);
    }
}

TEST(JsonText, RefusesWhatTheTreeRefusesWithTheSameMessage) {
    // Several values sit just past a limit. 128 is one more than int8_t holds, 4294967296 is 2^32
    // and would turn into 0 if cut to 32 bits, and 9223372036854775808 is 2^63, one past a signed
    // 64-bit integer. 1e10 is whole but too large for an int.
    const char* typeErrors[] = {
        R"({"saveID":"x"})",
        R"({"saveID":4294967296})",
        R"({"saveID":9223372036854775808})",
        R"({"saveID":1e10})",
        R"({"saveID":1.5})",
        R"({"small":128})",
        R"({"tapped":1})",
        R"({"text":5})",
        R"({"className":[]})",
        R"({"ids":{}})",
        R"({"ids":[1,"a"]})",
        R"({"ids":[1,4294967296]})",
        R"({"ids":[2.5]})",
        R"({"ids":[true]})",
        R"({"flags":[1]})",
        R"({"bytes":[1,200]})",
        R"({"target":3})",
        R"({"target":{"lane":true}})",
        R"({"target":{"zones":[0,"x"]}})",
        R"({"lanes":[{},7]})",
        R"({"other":1,"zone":"hand","saveID":1})",
        // past the range of a float, which would be kept as infinity
        R"({"offset":1e39})",
        R"({"offset":-3.5e38})",
        R"({"offset":1000000000000000000000000000000000000000})",
    };
    for (const char* text : typeErrors) {
        SCOPED_TRACE(text);
        const Outcome tree = ReadByTree(text);
        ASSERT_FALSE(tree.notJson);
        ASSERT_FALSE(tree.ok);
        const Outcome direct = ReadByText(text);
        EXPECT_FALSE(direct.ok);
        EXPECT_FALSE(direct.notJson);
        EXPECT_EQ(direct.error, tree.error);
    }

    const std::string notJson[] = {
        "",
        "{",
        R"({"saveID":1,})",
        R"({"saveID":01})",
        R"({"saveID":1}x)",
        R"({"saveID" 1})",
        R"({"tapped":tru})",
        R"({"ids":[1 2]})",
        R"({"ids":[1,]})",
        R"({"ids":[01]})",
        R"({"ids":[1,-]})",
        R"({"offset":1e})",
        R"({"offset":-})",
        R"({"offset":.5})",
        R"({"text":"\x"})",
        R"({"text":"\u12"})",
        R"({"text":"\ud800"})",
        R"({"text":"\ud800\u0041"})",
        R"({"text":"\udc00"})",
        "{\"text\":\"\xff\"}",
        "{\"text\":\"\xe0\x80\x80\"}",
        "{\"text\":\"\xed\xa0\x80\"}",
        "{\"text\":\"a\nb\"}",
        R"({"text":"open)",
        // faults in members nobody asks for are faults too
        R"({"other":[1,{"a":}],"saveID":1})",
        R"({"saveID":1,"other":"\q"})",
        R"({"other":1e999})",
    };
    for (const std::string& text : notJson) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ReadByTree(text).notJson);
        const Outcome direct = ReadByText(text);
        EXPECT_FALSE(direct.ok);
        EXPECT_TRUE(direct.notJson) << direct.error;
        // Only a fixed phrase is checked, because ReadByTree records no message for a syntax
        // fault.
        EXPECT_NE(direct.error.find("not valid JSON"), std::string::npos) << direct.error;
    }

    // Not an object at all; and nesting far deeper than any saved text is refused, not followed.
    for (const char* text : {"[1]", "3", "\"s\""}) {
        const Outcome direct = ReadByText(text);
        EXPECT_FALSE(direct.ok);
        // These texts are valid JSON with the wrong kind of value at the top, so they count as a
        // type refusal.
        EXPECT_FALSE(direct.notJson);
        EXPECT_NE(direct.error.find("expected an object"), std::string::npos) << text;
    }
    // The brackets balance, so nothing but the depth can cause the refusal, and it is met inside a
    // member that Record does not ask for. The refusal is reported through notJson.
    const std::string deep = "{\"other\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const Outcome direct = ReadByText(deep);
    EXPECT_FALSE(direct.ok);
    EXPECT_TRUE(direct.notJson);
}

}  // namespace
}  // namespace fb
