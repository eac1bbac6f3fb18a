#pragma once
// A field visitor that writes the compact JSON text of an object straight into a string, for the
// event log's text form (raised for every event, so it skips building a JSON tree). The text is
// the same as json::Dump(json::ToJson(object)).
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"

namespace fb {

class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : out_(out) {}
    static constexpr bool kReading = false;

    template <class T>
    void operator()(const char* name, const T& value) {
        out_ += first_ ? "{\"" : ",\"";
        first_ = false;
        out_ += name;  // field names are plain identifiers
        out_ += "\":";
        Write(out_, value);
    }
    // Closes the object ("{}" when no field was written).
    void Finish() { out_ += first_ ? "{}" : "}"; }

    template <class T>
    static void Write(std::string& out, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            WriteInteger(out, static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            WriteInteger(out, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            json::AppendQuoted(out, value);
        } else if constexpr (json::IsOptional<T>::value || json::IsSharedPtr<T>::value) {
            if (value)
                Write(out, *value);
            else
                out += "null";
        } else if constexpr (json::IsVector<T>::value) {
            out += '[';
            bool first = true;
            for (const auto& e : value) {
                if (!first) out += ',';
                first = false;
                Write(out, e);
            }
            out += ']';
        } else if constexpr (json::HasFields<T>) {
            JsonTextWriter w(out);
            const_cast<T&>(value).Fields(w);
            w.Finish();
        } else {
            out += json::Dump(json::Encode(value));  // anything else (floating point)
        }
    }

    template <class I>
    static void WriteInteger(std::string& out, I value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace fb
