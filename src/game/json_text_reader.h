#pragma once
// A field visitor that reads an object straight from its JSON text, for loading saved runs
// without building a JSON tree. It reads by the rules of json::JsonReader (a member that is
// absent or null keeps the default, optionals and pointers become empty on null, integers are
// range-checked into their type, the first wrong type stops the read with the member's path),
// and it accepts the JSON the library's parser accepts: every byte is checked, including the
// members nobody asks for.
//
// Members are read in the order the visitor asks for them; when the text has them in that order
// (as every text this game writes does) each value is read exactly once. A member asked for out
// of order is found by skipping ahead, and the skipped members are read from where they stand
// when asked for later. Of a name written twice in one object the first is read (the tree keeps
// the last); no text this game writes has one.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json.h"

namespace fb {

// Where a value sits, for the message of a failed read; the text is built only then.
struct JsonTextPath {
    const JsonTextPath* parent = nullptr;
    const char* name = nullptr;  // a member's name; null for entry `index` of an array
    size_t index = 0;
    // The whole path, as json::JsonReader writes it ("battle.players[1].cards[3].faction").
    std::string ToString() const;
};

// A number as written: integers keep every digit, anything else is a double.
struct JsonTextNumber {
    bool isInteger = true;  // no fraction, no exponent, and it fits 64 bits
    bool negative = false;
    uint64_t magnitude = 0;
    double value = 0;
};

// The read position in a JSON text, and the checks of its syntax. A syntax fault fails the
// shared status (and marks the text as not JSON); every step does nothing once it has failed.
class JsonScanner {
public:
    JsonScanner(std::string_view text, json::ReadStatus& status, bool& notJson)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), status_(&status), notJson_(&notJson) {}

    bool Ok() const { return status_->ok; }
    json::ReadStatus& Status() { return *status_; }
    // A scanner on the same text, standing at `position`.
    JsonScanner At(const char* position) const {
        JsonScanner s = *this;
        s.p_ = position;
        return s;
    }
    const char* Position() const { return p_; }

    [[gnu::always_inline]] void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // The next character after white space, or '\0' at the end of the text.
    [[gnu::always_inline]] char Peek() {
        SkipSpace();
        return p_ < end_ ? *p_ : '\0';
    }
    // Takes `c` when it comes next (after white space).
    [[gnu::always_inline]] bool Consume(char c) {
        if (Peek() != c) return false;
        ++p_;
        return true;
    }
    // Takes a `null` when it comes next.
    bool TakeNull();
    void SkipByteOrderMark();
    // At a string: its decoded text into `out` (replacing what was there).
    bool ReadString(std::string& out);
    // At a member name: the name, as a view of the text when it has no escapes, else decoded
    // into `buffer`; then the colon.
    bool ReadKey(std::string_view& key, std::string& buffer);
    bool ReadNumber(JsonTextNumber& out);
    // At an entry of a list, read fast: an integer of at most nine digits directly followed by
    // the comma or the closing bracket, both taken (`last` tells which). False (nothing taken)
    // for anything else.
    [[gnu::always_inline]] bool ReadListInteger(int32_t& out, bool& last) {
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        const char* digits = q;
        uint32_t m = 0;
        while (q < end_ && static_cast<unsigned>(*q - '0') < 10 && q - digits < 9)
            m = m * 10 + static_cast<uint32_t>(*q++ - '0');
        if (q == digits || q == end_ || (q - digits > 1 && *digits == '0')) return false;
        if (*q == ',')
            last = false;
        else if (*q == ']')
            last = true;
        else
            return false;
        out = negative ? -static_cast<int32_t>(m) : static_cast<int32_t>(m);
        p_ = q + 1;
        return true;
    }
    // The usual number, read fast: an integer of at most 18 digits. False (and nothing taken)
    // for anything else, which ReadNumber then reads.
    [[gnu::always_inline]] bool ReadShortInteger(int64_t& out) {
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        const char* digits = q;
        uint64_t m = 0;
        while (q < end_ && *q >= '0' && *q <= '9' && q - digits < 18) m = m * 10 + static_cast<uint64_t>(*q++ - '0');
        const size_t n = static_cast<size_t>(q - digits);
        if (n == 0 || (n > 1 && *digits == '0')) return false;
        if (q < end_ && ((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E')) return false;
        out = negative ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
        p_ = q;
        return true;
    }
    bool ReadBool(bool& out);
    // Checks and passes over one value of any kind.
    bool SkipValue() { return SkipValue(0); }
    // Fails unless only white space is left.
    void ExpectEnd();
    void SyntaxError(const char* what);
    // Fails with `what` at `path` once the value here is known to be sound JSON of another kind.
    void WrongType(const JsonTextPath& path, const char* what);

private:
    bool SkipValue(int depth);
    template <bool kStore>
    bool ScanString(std::string* out);
    bool ReadHex4(uint32_t& out);

    const char* begin_;
    const char* p_;
    const char* end_;
    json::ReadStatus* status_;
    bool* notJson_;
};

template <class T>
void DecodeText(JsonScanner& s, T& value, const JsonTextPath& path);

class JsonTextReader {
public:
    static constexpr bool kReading = true;
    // `scanner` stands just past the object's opening brace.
    JsonTextReader(JsonScanner& scanner, const JsonTextPath& path) : s_(scanner), path_(path) {}
    JsonTextReader(const JsonTextReader&) = delete;
    JsonTextReader& operator=(const JsonTextReader&) = delete;

    template <class T>
    void operator()(const char* name, T& value) {
        Member(name, [&](JsonScanner& s, const JsonTextPath& at) { DecodeText(s, value, at); });
    }
    // Calls read(scanner, path) with the scanner at the value of member `name` (null included)
    // when the object has that member; `read` takes exactly that value.
    template <class F>
    void Member(const char* name, F&& read) {
        if (!s_.Ok()) return;
        const std::string_view want(name);
        const JsonTextPath at{&path_, name};
        for (Skipped& m : skipped_) {
            if (m.taken || m.Key() != want) continue;
            m.taken = true;
            JsonScanner side = s_.At(m.value);
            read(side, at);
            return;
        }
        std::string_view key;
        while (NextKey(key)) {
            if (key == want) {
                read(s_, at);
                AfterValue();
                return;
            }
            Skipped m;
            if (key.data() == keyBuffer_.data()) {
                m.ownKey = keyBuffer_;
            } else {
                m.key = key;
            }
            m.value = (s_.SkipSpace(), s_.Position());
            skipped_.push_back(std::move(m));
            s_.SkipValue();
            AfterValue();
        }
    }
    // A member brought into [lo, hi] rather than refused, whatever its size (BoundedMember).
    template <class I>
    void Bounded(const char* name, I& value, int64_t lo, int64_t hi);
    // Passes over the members nobody asked for and the closing brace.
    void Finish();
    json::ReadStatus& Status() { return s_.Status(); }

    // At an object: reads it with fields(reader). Anything else fails with "expected an object".
    template <class F>
    static bool ReadObject(JsonScanner& s, const JsonTextPath& path, F&& fields) {
        if (!s.Ok()) return false;
        if (!s.Consume('{')) {
            s.WrongType(path, "expected an object");
            return false;
        }
        JsonTextReader r(s, path);
        fields(r);
        r.Finish();
        return s.Ok();
    }
    // At an array: calls each(scanner, path of the entry) for every entry, in order. Anything
    // else fails with "expected an array".
    template <class F>
    static bool ReadArray(JsonScanner& s, const JsonTextPath& path, F&& each) {
        if (!s.Ok()) return false;
        if (!s.Consume('[')) {
            s.WrongType(path, "expected an array");
            return false;
        }
        if (s.Consume(']')) return true;
        for (size_t i = 0;; ++i) {
            each(s, JsonTextPath{&path, nullptr, i});
            if (!s.Ok()) return false;
            if (s.Consume(',')) continue;
            if (s.Consume(']')) return true;
            s.SyntaxError("expected ',' or ']'");
            return false;
        }
    }

private:
    struct Skipped {
        std::string_view key;
        std::string ownKey;  // a name written with escapes, decoded
        const char* value = nullptr;
        bool taken = false;
        std::string_view Key() const { return ownKey.empty() ? key : std::string_view(ownKey); }
    };
    // Reads the next member's name and colon; false at the end of the object or on a fault.
    bool NextKey(std::string_view& key);
    // After a member's value: the comma, or the closing brace.
    void AfterValue();

    JsonScanner& s_;
    const JsonTextPath& path_;
    bool started_ = false;
    bool done_ = false;
    std::vector<Skipped> skipped_;
    std::string keyBuffer_;
};

// Reads the JSON object `text` with fields(reader). False when the text is not JSON (`notJson`
// set), is not an object, or a member has the wrong type; `status` says what and where.
template <class F>
bool ReadJsonObjectText(std::string_view text, json::ReadStatus& status, bool& notJson, F&& fields) {
    notJson = false;
    JsonScanner s(text, status, notJson);
    s.SkipByteOrderMark();
    if (s.Peek() != '{') {
        const JsonTextPath whole{nullptr, "the text"};
        s.WrongType(whole, "expected an object");
        return false;
    }
    JsonTextReader::ReadObject(s, JsonTextPath{}, fields);
    if (s.Ok()) s.ExpectEnd();
    return status.ok;
}

// ---- decoding one value (the rules of json::Decode) ----

namespace detail {
// The number at `s` as a whole number of type I; false (and the status failed) otherwise.
template <class I>
bool DecodeWholeNumber(JsonScanner& s, I& out, const JsonTextPath& path) {
    int64_t v = 0;
    JsonTextNumber n;
    if (s.ReadShortInteger(v)) {
    } else if (!s.ReadNumber(n)) {
        return false;
    } else if (n.isInteger && !n.negative) {
        if (n.magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            s.Status().Fail(path.ToString(), "number out of range");
            return false;
        }
        v = static_cast<int64_t>(n.magnitude);
    } else if (n.isInteger) {
        v = n.magnitude == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min()
                                               : -static_cast<int64_t>(n.magnitude);
    } else {
        const double d = n.value;
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            s.Status().Fail(path.ToString(), "number out of range");
            return false;
        }
        if (d != static_cast<double>(static_cast<int64_t>(d))) {
            s.Status().Fail(path.ToString(), "expected a whole number");
            return false;
        }
        v = static_cast<int64_t>(d);
    }
    if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<I>::max())) {
        s.Status().Fail(path.ToString(), "number out of range");
        return false;
    }
    out = static_cast<I>(v);
    return true;
}

// The number at `s` as a whole number of any size, saturated at the ends of 64 bits; `written`
// gets its text. False (and the status failed) for a number with a fraction.
inline bool DecodeWideNumber(JsonScanner& s, int64_t& out, std::string& written, const JsonTextPath& path) {
    s.SkipSpace();
    const char* start = s.Position();
    JsonTextNumber n;
    if (!s.ReadNumber(n)) return false;
    written.assign(start, s.Position());
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    if (n.isInteger) {
        if (!n.negative) out = n.magnitude > static_cast<uint64_t>(kMost) ? kMost : static_cast<int64_t>(n.magnitude);
        else out = n.magnitude >= (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(n.magnitude);
        return true;
    }
    const double d = n.value;
    if (d <= -9.2e18) {
        out = std::numeric_limits<int64_t>::min();
    } else if (d >= 9.2e18) {
        out = kMost;
    } else if (d != static_cast<double>(static_cast<int64_t>(d))) {
        s.Status().Fail(path.ToString(), "expected a whole number");
        return false;
    } else {
        out = static_cast<int64_t>(d);
    }
    return true;
}

template <class T>
struct IsNumberList : std::false_type {};
template <class E, class A>
struct IsNumberList<std::vector<E, A>> : std::bool_constant<std::is_integral_v<E> || std::is_enum_v<E>> {};

inline bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
}  // namespace detail

template <class T>
void DecodeText(JsonScanner& s, T& value, const JsonTextPath& path) {
    if (!s.Ok()) return;
    if constexpr (json::IsOptional<T>::value) {
        if (s.TakeNull()) {
            value.reset();
            return;
        }
        typename T::value_type inner{};
        DecodeText(s, inner, path);
        if (s.Ok()) value = std::move(inner);
    } else if constexpr (json::IsSharedPtr<T>::value) {
        if (s.TakeNull()) {
            value.reset();
            return;
        }
        auto made = std::make_shared<typename T::element_type>();
        DecodeText(s, *made, path);
        if (s.Ok()) value = std::move(made);
    } else {
        if (s.TakeNull()) return;  // null keeps the default
        const char c = s.Peek();
        if constexpr (std::is_same_v<T, bool>) {
            if (c != 't' && c != 'f') return s.WrongType(path, "expected a boolean");
            s.ReadBool(value);
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
            using I = typename U::type;
            if (!detail::StartsNumber(c)) return s.WrongType(path, "expected a number");
            I v{};
            if (!detail::DecodeWholeNumber(s, v, path)) return;
            if (!json::IsKnownEnumValue<T>(v)) return s.Status().Fail(path.ToString(), json::UnknownEnumValue(v));
            value = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!detail::StartsNumber(c)) return s.WrongType(path, "expected a number");
            JsonTextNumber n;
            if (!s.ReadNumber(n)) return;
            const double d =
                n.isInteger ? (n.negative ? -static_cast<double>(n.magnitude) : static_cast<double>(n.magnitude)) : n.value;
            if (!json::FitsFloatingPoint<T>(d)) return s.Status().Fail(path.ToString(), "number out of range");
            value = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (c != '"') return s.WrongType(path, "expected a string");
            s.ReadString(value);
        } else if constexpr (detail::IsNumberList<T>::value) {
            // Lists of numbers (the bulk of a saved log) take a short road: short integers in
            // range are read in place, anything else by the general rules. They fill a reused
            // buffer first, so that the list is allocated once.
            using E = typename T::value_type;
            using U = std::conditional_t<std::is_enum_v<E>, std::underlying_type<E>, std::type_identity<E>>;
            using I = typename U::type;
            thread_local T buffer;
            buffer.clear();
            if (!s.Consume('[')) return s.WrongType(path, "expected an array");
            if (!s.Consume(']')) {
                for (size_t i = 0;; ++i) {
                    if constexpr (!std::is_same_v<E, bool>) {
                        int32_t v = 0;
                        bool last = false;
                        if (s.ReadListInteger(v, last)) {
                            if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                                v > static_cast<int64_t>(std::numeric_limits<I>::max()))
                                return s.Status().Fail(JsonTextPath{&path, nullptr, i}.ToString(), "number out of range");
                            if (!json::IsKnownEnumValue<E>(v))
                                return s.Status().Fail(JsonTextPath{&path, nullptr, i}.ToString(), json::UnknownEnumValue(v));
                            buffer.push_back(static_cast<E>(static_cast<I>(v)));
                            if (last) break;
                            continue;
                        }
                    }
                    E e{};
                    DecodeText(s, e, JsonTextPath{&path, nullptr, i});
                    if (!s.Ok()) return;
                    buffer.push_back(e);
                    if (s.Consume(',')) continue;
                    if (s.Consume(']')) break;
                    return s.SyntaxError("expected ',' or ']'");
                }
            }
            value.assign(buffer.begin(), buffer.end());
        } else if constexpr (json::IsVector<T>::value) {
            T out;
            JsonTextReader::ReadArray(s, path, [&](JsonScanner& es, const JsonTextPath& at) {
                typename T::value_type e{};
                DecodeText(es, e, at);
                if (es.Ok()) out.push_back(std::move(e));
            });
            if (s.Ok()) value = std::move(out);
        } else if constexpr (json::HasFields<T>) {
            JsonTextReader::ReadObject(s, path, [&](JsonTextReader& r) { value.Fields(r); });
        } else {
            static_assert(sizeof(T) == 0, "no JSON decoding for this type");
        }
    }
}

template <class I>
void JsonTextReader::Bounded(const char* name, I& value, int64_t lo, int64_t hi) {
    Member(name, [&](JsonScanner& s, const JsonTextPath& at) {
        if (s.TakeNull()) return;  // null keeps the default
        if (!detail::StartsNumber(s.Peek())) return s.WrongType(at, "expected a number");
        std::string written;
        if constexpr (std::is_floating_point_v<I>) {
            s.SkipSpace();
            const char* start = s.Position();
            JsonTextNumber n;
            if (!s.ReadNumber(n)) return;
            written.assign(start, s.Position());
            const double d = n.isInteger ? (n.negative ? -static_cast<double>(n.magnitude) : static_cast<double>(n.magnitude)) : n.value;
            json::BringIntoRange(d, value, static_cast<double>(lo), static_cast<double>(hi), at.ToString(), written, s.Status());
        } else {
            int64_t wide = 0;
            if (detail::DecodeWideNumber(s, wide, written, at))
                json::BringIntoRange(wide, value, lo, hi, at.ToString(), written, s.Status());
        }
    });
}

}  // namespace fb
