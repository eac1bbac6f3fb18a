#pragma once
// screen-bot: the command itself: its options, the drivers by name, the summary, and the run of
// one battle or of the tour (RunBot). The application session is in session.h, the tour in
// tour.h.
#include <memory>
#include <string>
#include <vector>

#include "session.h"

namespace fb::bot {

// Names the drivers answer to, and one made by name (null for an unknown name).
std::vector<std::string> DriverNames();
std::unique_ptr<Driver> MakeDriver(const std::string& name, const Options& options);

bool ParseArguments(int argc, char** argv, Options& options, std::string& error);
std::string Usage();
std::string SummaryJson(const Summary& summary);
std::string SummaryText(const Summary& summary);

// Runs the whole thing (what the command does).
Summary RunBot(const Options& options, std::string& error);

}  // namespace fb::bot
