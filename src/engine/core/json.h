#pragma once
// JSON helpers for the field visitor of saved classes.
//
// A saved class lists its fields once:
//
//     template <class V> void Fields(V& v) {
//         Base::Fields(v);            // base class first
//         v("saveID", saveID);
//         v("cardDataString", cardDataString);
//     }
//
// and the same list drives writing (JsonWriter), reading (JsonReader) and test diffs.
// Members keep declared order (ordered_json). Enumerations are numbers; std::optional is null
// when empty; integers are range-checked into their type on reading. A member that is absent
// or null leaves the field at its default (null for optionals and pointers).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fb::json {

using Json = nlohmann::ordered_json;

class JsonWriter;
class JsonReader;

template <class T>
concept HasFields = requires(T& t, JsonWriter& w) { t.Fields(w); };

// Result of reading: the first problem found, with the member path, and the values that were
// brought into their range on the way (one line each, with the path).
struct ReadStatus {
    bool ok = true;
    std::string error;
    std::vector<std::string> notes;
    void Fail(const std::string& path, const std::string& what) {
        if (ok) {
            ok = false;
            error = path + ": " + what;
        }
    }
};

// A saved enumeration numbered 0 to n - 1 declares n with `constexpr int32_t SavedEnumCount(E)`
// beside it (found by argument-dependent lookup); the readers refuse any other number.
template <class E>
concept CountedEnum = std::is_enum_v<E> && requires(E e) { SavedEnumCount(e); };

template <class E>
constexpr bool IsKnownEnumValue(int64_t v) {
    if constexpr (CountedEnum<E>) return v >= 0 && v < static_cast<int64_t>(SavedEnumCount(E{}));
    else return true;
}

inline std::string UnknownEnumValue(int64_t v) { return "unknown value " + std::to_string(v); }

// Whether a number read as a double can be held by a member of type F: a float holds less, and
// a value past its range would be kept as infinity, which is saved as null.
template <class F>
bool FitsFloatingPoint(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<F>::max());
}

// A whole number brought into [lo, hi]; a line for the notes when it had to change.
template <class I>
void BringIntoRange(int64_t wide, I& value, int64_t lo, int64_t hi, const std::string& path, const std::string& written,
                    ReadStatus& status) {
    const int64_t kept = wide < lo ? lo : wide > hi ? hi : wide;
    if (kept != wide)
        status.notes.push_back(path + ": " + written + " is outside " + std::to_string(lo) + " to " + std::to_string(hi) +
                               "; " + std::to_string(kept) + " is used");
    value = static_cast<I>(kept);
}

// The same for a floating-point member.
template <class F>
void BringIntoRange(double wide, F& value, double lo, double hi, const std::string& path, const std::string& written,
                    ReadStatus& status) {
    const double kept = wide < lo ? lo : wide > hi ? hi : wide;
    if (kept != wide) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", kept);
        char from[32];
        std::snprintf(from, sizeof from, "%g", lo);
        char to[32];
        std::snprintf(to, sizeof to, "%g", hi);
        status.notes.push_back(path + ": " + written + " is outside " + from + " to " + to + "; " + text + " is used");
    }
    value = static_cast<F>(kept);
}

// Visits a number member whose value a reader brings into [lo, hi] rather than refuses,
// whatever its size (noting the change); every other visitor sees a plain member.
template <class V, class I>
void BoundedMember(V& v, const char* name, I& value, int64_t lo, int64_t hi) {
    if constexpr (requires { v.Bounded(name, value, lo, hi); })
        v.Bounded(name, value, lo, hi);
    else
        v(name, value);
}

// ---- encoding ----------------------------------------------------------------------------
template <class T>
Json Encode(const T& value);

class JsonWriter {
public:
    explicit JsonWriter(Json& out) : out_(out) {
        if (!out_.is_object()) out_ = Json::object();
    }
    template <class T>
    void operator()(const char* name, const T& value) {
        out_[name] = Encode(value);
    }
    static constexpr bool kReading = false;

private:
    Json& out_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? Encode(*value) : Json(nullptr);
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? Encode(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json arr = Json::array();
        for (const auto& e : value) arr.push_back(Encode(e));
        return arr;
    } else if constexpr (HasFields<T>) {
        Json obj = Json::object();
        JsonWriter w(obj);
        const_cast<T&>(value).Fields(w);
        return obj;
    } else {
        static_assert(sizeof(T) == 0, "no JSON encoding for this type");
    }
}

// ---- decoding ----------------------------------------------------------------------------
template <class T>
void Decode(const Json& j, T& value, ReadStatus& status, const std::string& path);

class JsonReader {
public:
    JsonReader(const Json& in, ReadStatus& status, std::string path = {})
        : in_(in), status_(status), path_(std::move(path)) {}
    template <class T>
    void operator()(const char* name, T& value) {
        if (!status_.ok || !in_.is_object()) return;
        auto it = in_.find(name);
        if (it == in_.end()) return;
        Decode(*it, value, status_, path_.empty() ? std::string(name) : path_ + "." + name);
    }
    static constexpr bool kReading = true;
    ReadStatus& Status() { return status_; }
    // A member brought into [lo, hi] (BoundedMember).
    template <class I>
    void Bounded(const char* name, I& value, int64_t lo, int64_t hi);

private:
    const Json& in_;
    ReadStatus& status_;
    std::string path_;
};

template <class T>
void Decode(const Json& j, T& value, ReadStatus& status, const std::string& path) {
    if (!status.ok) return;
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        typename T::value_type inner{};
        Decode(j, inner, status, path);
        if (status.ok) value = std::move(inner);
        return;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        using E = typename T::element_type;
        auto made = std::make_shared<E>();
        Decode(j, *made, status, path);
        if (status.ok) value = std::move(made);
        return;
    } else {
        if (j.is_null()) return;  // null keeps the default
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return status.Fail(path, "expected a boolean");
            value = j.get<bool>();
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
            using I = typename U::type;
            if (!j.is_number()) return status.Fail(path, "expected a number");
            int64_t v = 0;
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    return status.Fail(path, "number out of range");
                v = static_cast<int64_t>(u);
            } else if (j.is_number_float()) {
                const double d = j.get<double>();
                if (!(d > -9.2e18 && d < 9.2e18)) return status.Fail(path, "number out of range");
                if (d != static_cast<double>(static_cast<int64_t>(d))) return status.Fail(path, "expected a whole number");
                v = static_cast<int64_t>(d);
            } else {
                v = j.get<int64_t>();
            }
            if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return status.Fail(path, "number out of range");
            if (!IsKnownEnumValue<T>(v)) return status.Fail(path, UnknownEnumValue(v));
            value = static_cast<T>(static_cast<I>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return status.Fail(path, "expected a number");
            const double d = j.get<double>();
            if (!FitsFloatingPoint<T>(d)) return status.Fail(path, "number out of range");
            value = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return status.Fail(path, "expected a string");
            value = j.get<std::string>();
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return status.Fail(path, "expected an array");
            T out;
            out.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type e{};
                Decode(j[i], e, status, path + "[" + std::to_string(i) + "]");
                if (!status.ok) return;
                out.push_back(std::move(e));
            }
            value = std::move(out);
        } else if constexpr (HasFields<T>) {
            if (!j.is_object()) return status.Fail(path, "expected an object");
            JsonReader r(j, status, path);
            value.Fields(r);
        } else {
            static_assert(sizeof(T) == 0, "no JSON decoding for this type");
        }
    }
}

// A whole number of any size as a 64-bit one, saturated at its ends; false (and the status
// failed) for anything else.
inline bool DecodeWide(const Json& j, int64_t& out, ReadStatus& status, const std::string& path) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        out = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                             : static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        out = j.get<int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d <= -9.2e18) {
            out = std::numeric_limits<int64_t>::min();
        } else if (d >= 9.2e18) {
            out = std::numeric_limits<int64_t>::max();
        } else if (d != static_cast<double>(static_cast<int64_t>(d))) {
            status.Fail(path, "expected a whole number");
            return false;
        } else {
            out = static_cast<int64_t>(d);
        }
    } else {
        status.Fail(path, "expected a number");
        return false;
    }
    return true;
}

template <class I>
void JsonReader::Bounded(const char* name, I& value, int64_t lo, int64_t hi) {
    if (!status_.ok || !in_.is_object()) return;
    auto it = in_.find(name);
    if (it == in_.end() || it->is_null()) return;
    const std::string path = path_.empty() ? std::string(name) : path_ + "." + name;
    if constexpr (std::is_floating_point_v<I>) {
        if (!it->is_number()) return status_.Fail(path, "expected a number");
        BringIntoRange(it->get<double>(), value, static_cast<double>(lo), static_cast<double>(hi), path, it->dump(), status_);
    } else {
        int64_t wide = 0;
        if (DecodeWide(*it, wide, status_, path)) BringIntoRange(wide, value, lo, hi, path, it->dump(), status_);
    }
}

// Convenience wrappers.
template <class T>
Json ToJson(const T& value) {
    return Encode(value);
}

template <class T>
ReadStatus FromJson(const Json& j, T& value) {
    ReadStatus st;
    Decode(j, value, st, "");
    return st;
}

// Parses text without throwing; returns nullopt (and the parser's message) on bad input.
std::optional<Json> Parse(const std::string& text, std::string* error = nullptr);

// Compact text of a JSON value (the saved form).
std::string Dump(const Json& j);

// Appends the JSON text of a string, quoted and escaped exactly as Dump writes it.
void AppendQuoted(std::string& out, std::string_view text);

// Passes over the bytes from `p` that a JSON string holds as they are, eight at a time: it stops
// at the first word of eight with a quote, a backslash, a control or a non-ASCII byte in it, or
// where fewer than eight bytes are left before `end` (the caller looks at those one by one).
[[gnu::always_inline]] inline const char* SkipPlainWords(const char* p, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
        uint64_t w = 0;
        std::memcpy(&w, p, 8);
        const uint64_t quote = w ^ (kOnes * '"');
        const uint64_t backslash = w ^ (kOnes * '\\');
        if (((w - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes) | w) & kHighs) break;
        p += 8;
    }
    return p;
}

}  // namespace fb::json
