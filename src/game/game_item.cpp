/*
 * Turns a saved object into a JSON tree or text and back through the virtual field visitors, so a
 * derived class's own saved fields take part; text that cannot be read is logged and answered with
 * false.
 */
#include "game/game_item.h"

#include "engine/core/log.h"

namespace fb {

std::string GameItem::GetSpriteFilename() const {
    return spriteFilename.empty() ? GetClassName() : spriteFilename;
}

json::Json GameItem::ToJson() {
    json::Json out = json::Json::object();
    json::JsonWriter w(out);
    WriteFields(w);
    return out;
}

std::string GameItem::SaveToString() {
    std::string out;
    JsonTextWriter w(out);
    WriteFieldsText(w);
    w.Finish();
    return out;
}

bool GameItem::ReadFromString(const std::string& text) {
    std::string error;
    auto parsed = json::Parse(text, &error);
    if (!parsed || !parsed->is_object()) {
        engine::LogWarning(GetClassName() + ": unreadable saved data (" + (parsed ? "not an object" : error) + ")");
        return false;
    }
    json::ReadStatus status;
    json::JsonReader r(*parsed, status);
    ReadFields(r);
    // One check after the whole field pass covers every field, and nothing here restores the
    // object's earlier values on failure.
    if (!status.ok) {
        engine::LogWarning(GetClassName() + ": bad saved data: " + status.error);
        return false;
    }
    return true;
}

}  // namespace fb
