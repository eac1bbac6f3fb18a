#pragma once
// The command-line reading the tools share (battle-sim, screen-bot): options read one at a time,
// each error a sentence naming the option, and the options both tools take read the same way.
#include <string>

namespace fb::tools {

class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // Moves to the next argument; false after the last.
    bool Next();
    const std::string& Name() const { return name_; }
    bool Is(const char* name) const { return name_ == name; }
    // --help or -h.
    bool IsHelp() const { return name_ == "--help" || name_ == "-h"; }

    // The value that follows the argument; false (with the error) when there is none.
    bool Value(std::string& out);
    // The value as a whole number from lo to hi.
    bool Number(long long lo, long long hi, long long& out);
    // The value as a seed number (0 or more).
    bool Seed(unsigned long long& out);
    // The value as a range of seeds, "N" or "FROM-TO".
    bool Seeds(int& first, int& last);
    // The value as the name of player 0's strategy (--p0).
    bool Strategy(std::string& out);
    // Refuses the argument as unknown; always false.
    bool Unknown();
    // Sets the error; always false.
    bool Fail(std::string why);

    const std::string& Error() const { return error_; }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
    std::string name_;
    std::string error_;
};

// "N" or "FROM-TO" (0 <= FROM <= TO) as a range of whole numbers.
bool ParseRange(const std::string& text, int& first, int& last);

}  // namespace fb::tools
