// screen-bot: plays a battle on the real battle screen, headless, and sums it up (screen_bot.h).
#include <cstdio>

#include "screen_bot.h"

// Exit code 2 means a bad command line, 1 a run that could not be played or whose summary counts
// as failed, and 0 the rest, help included.
int main(int argc, char** argv) {
    fb::bot::Options options;
    std::string error;
    if (!fb::bot::ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "screen-bot: %s\n%s", error.c_str(), fb::bot::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(fb::bot::Usage().c_str(), stdout);
        return 0;
    }
    fb::bot::Summary summary = fb::bot::RunBot(options, error);
    // A successful parse leaves `error` empty, so text here comes from RunBot.
    if (!error.empty()) {
        std::fprintf(stderr, "screen-bot: %s\n", error.c_str());
        return 1;
    }
    const std::string out = options.json ? fb::bot::SummaryJson(summary) + "\n" : fb::bot::SummaryText(summary);
    std::fputs(out.c_str(), stdout);
    return summary.Failed() ? 1 : 0;
}
