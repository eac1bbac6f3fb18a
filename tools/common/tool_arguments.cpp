/*
 * Walks the command line with a cursor: Next steps onto an option and keeps its name, and the
 * typed readers take the argument after it through Value, which moves the same cursor on. A reader
 * therefore belongs after the Next that found its option, and once per option. One that fails
 * stores a single sentence through Fail and returns false for the caller to pass on.
 */
#include "tool_arguments.h"

#include <utility>

#include "battles/strategies.h"

namespace fb::tools {

// The whole text must be used up: "1-200" splits at index 1 into 1 and 200, while "5-", "-5" and
// "7x" are refused. The outputs may already be changed when it returns false.
bool ParseRange(const std::string& text, int& first, int& last) {
    try {
        size_t used = 0;
        const auto dash = text.find('-');
        if (dash == std::string::npos) {
            first = last = std::stoi(text, &used);
            return used == text.size() && first >= 0;
        }
        first = std::stoi(text.substr(0, dash), &used);
        if (used != dash) return false;
        const std::string rest = text.substr(dash + 1);
        last = std::stoi(rest, &used);
        return used == rest.size() && first >= 0 && last >= first;
    } catch (...) {
        return false;
    }
}

bool Arguments::Next() {
    if (at_ + 1 >= argc_) return false;
    name_ = argv_[++at_];
    return true;
}

bool Arguments::Fail(std::string why) {
    error_ = std::move(why);
    return false;
}

bool Arguments::Unknown() { return Fail("unknown argument " + name_); }

bool Arguments::Value(std::string& out) {
    if (at_ + 1 >= argc_) return Fail(name_ + " needs a value");
    out = argv_[++at_];
    return true;
}

bool Arguments::Number(long long lo, long long hi, long long& out) {
    std::string v;
    if (!Value(v)) return false;
    // Text that is no number or overflows throws, and ends in the same message as a number out of
    // range.
    try {
        size_t used = 0;
        out = std::stoll(v, &used);
        if (used == v.size() && out >= lo && out <= hi) return true;
    } catch (...) {
    }
    return Fail(name_ + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi));
}

bool Arguments::Seed(unsigned long long& out) {
    long long n = 0;
    if (!Number(0, 1LL << 62, n)) return false;
    out = static_cast<unsigned long long>(n);
    return true;
}

bool Arguments::Seeds(int& first, int& last) {
    std::string v;
    if (!Value(v)) return false;
    if (!ParseRange(v, first, last)) return Fail(name_ + " takes N or FROM-TO");
    return true;
}

bool Arguments::Strategy(std::string& out) {
    std::string v;
    if (!Value(v)) return false;
    if (!StrategyByName(v)) return Fail(name_ + " must be standard, aggro, caster or control");
    out = v;
    return true;
}

}  // namespace fb::tools
