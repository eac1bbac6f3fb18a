#pragma once
// A field visitor that writes the compact JSON text of an object straight into a string, for the
// event log's text form (raised for every event, so it skips building a JSON tree). The text is
// the same as json::Dump(json::ToJson(object)).
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"
#include "game/snapshot_list.h"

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
        } else if constexpr (IsNumberVector<T>::value) {
            WriteNumbers(out, value);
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

    // Writes `value` at `at` (room enough), returns the end; the small numbers that fill the
    // event snapshots take a shortcut.
    template <class N>
    static char* WriteDigits(char* at, char* end, N value) {
        bool small = value < 100;
        if constexpr (std::is_signed_v<N>) small = small && value >= 0;
        if (small) {
            const int v = static_cast<int>(value);
            if (v >= 10) *at++ = static_cast<char>('0' + v / 10);
            *at++ = static_cast<char>('0' + v % 10);
            return at;
        }
        return std::to_chars(at, end, value).ptr;
    }

    template <class I>
    static void WriteInteger(std::string& out, I value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

    // Vectors of integers or enumerations (not bool), and snapshot lists: lists of plain numbers.
    template <class T>
    struct IsNumberVector : std::false_type {};
    template <class E>
    struct IsNumberVector<std::vector<E>>
        : std::bool_constant<(std::is_integral_v<E> && !std::is_same_v<E, bool>) || std::is_enum_v<E>> {};
    template <class E>
    struct IsNumberVector<SnapshotList<E>> : std::true_type {};

    // "[1,2,3]" written in place: the room for the longest numbers is made once.
    template <class List>
    static void WriteNumbers(std::string& out, const List& values) {
        using E = typename List::value_type;
        using N = typename std::conditional_t<std::is_enum_v<E>, std::underlying_type<E>, std::type_identity<E>>::type;
        constexpr size_t kLongest = std::numeric_limits<N>::digits10 + 3;  // sign, rounding, comma
        const size_t start = out.size();
        out.resize(start + 2 + values.size() * kLongest);
        char* at = out.data() + start;
        char* const end = out.data() + out.size();
        *at++ = '[';
        bool first = true;
        for (const E v : values) {
            if (!first) *at++ = ',';
            first = false;
            at = WriteDigits(at, end, static_cast<N>(v));
        }
        *at++ = ']';
        out.resize(static_cast<size_t>(at - out.data()));
    }

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace fb
