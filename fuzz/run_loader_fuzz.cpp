// Fuzz target: a saved run's text through the loader. Whatever the text, loading must not crash
// or leak; a run the loader accepts must save, load again and save to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battles/register_battles.h"
#include "engine/core/log.h"
#include "game/run_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::RegisterAllBattles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fb::engine::LogCapture quiet;  // the loader's lines, kept from the terminal
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto run = fb::RunData::LoadFromText(text);
    if (!run) return 0;
    const std::string first = run->SaveToText();
    std::string error;
    auto again = fb::RunData::LoadFromText(first, &error);
    if (!again) {
        std::fprintf(stderr, "a run the loader accepted does not load after a save: %s\n", error.c_str());
        std::abort();
    }
    if (again->SaveToText() != first) {
        std::fprintf(stderr, "save, load and save again give another text\n");
        std::abort();
    }
    return 0;
}
