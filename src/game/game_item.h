#pragma once
// GameItem: the base of every saved game object (cards, decks, rooms).
//
// Every concrete class names itself with FB_CLASS(Name); its class name is its id in decks,
// saves and texts. A class with saved fields of its own lists them once in
//     template <class V> void Fields(V& v) { Base::Fields(v); v("field", field); ... }
// and adds FB_SAVED_FIELDS() so that the polymorphic writer and reader use that list.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "game/json_text.h"
#include "game/json_text_reader.h"

namespace fb {

class RunData;

// Declares the class name of a concrete saved class (cards, effects, rooms, events).
#define FB_CLASS(Name)                                                   \
public:                                                                  \
    static constexpr std::string_view kClassName = #Name;                \
    std::string GetClassName() const override { return std::string(kClassName); }

// Routes the polymorphic JSON writer and reader through the class's own Fields.
#define FB_SAVED_FIELDS()                                                              \
public:                                                                                \
    void WriteFields(::fb::json::JsonWriter& w) override { this->Fields(w); }          \
    void WriteFieldsText(::fb::JsonTextWriter& w) override { this->Fields(w); }        \
    void ReadFields(::fb::json::JsonReader& r) override { this->Fields(r); }           \
    void ReadFieldsText(::fb::JsonTextReader& r) override { this->Fields(r); }

class GameItem {
public:
    GameItem() = default;
    GameItem(const GameItem&) = delete;
    GameItem& operator=(const GameItem&) = delete;
    virtual ~GameItem() = default;

    // ---- saved fields, in declared order ----
    int32_t saveID = 0;
    std::string className;
    std::string cardDataString;
    std::string spriteFilename;
    // ---- not saved ----
    RunData* runData = nullptr;

    template <class V>
    void Fields(V& v) {
        v("saveID", saveID);
        v("className", className);
        v("cardDataString", cardDataString);
        v("spriteFilename", spriteFilename);
    }

    // The object's class name (its id): "GreenCreature01".
    virtual std::string GetClassName() const { return "GameItem"; }
    std::string GetUniqueID() const { return GetClassName(); }

    virtual void BeforeSerialise() {}
    virtual void AfterDeSerialise() {}
    virtual std::string GetSpriteFilename() const;

    // Polymorphic saved form: the JSON of the object's saved fields (base first).
    virtual void WriteFields(json::JsonWriter& w) { Fields(w); }
    virtual void WriteFieldsText(JsonTextWriter& w) { Fields(w); }
    virtual void ReadFields(json::JsonReader& r) { Fields(r); }
    virtual void ReadFieldsText(JsonTextReader& r) { Fields(r); }
    json::Json ToJson();
    // Reads the saved fields from JSON text; false (and a log line) when the text is unreadable.
    bool ReadFromString(const std::string& text);
    // The JSON text of the saved fields (the same text as json::Dump(ToJson())).
    std::string SaveToString();
};

}  // namespace fb
