// Fuzz target: a save file's text, read both as the enciphered file and as its JSON. Whatever
// the text, reading must not crash or leak; a record that reads must write a text that reads
// back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "shell/data_control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fb::engine::LogCapture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fb::SaveProgress::CreateFromJSONString(text);
    auto record = fb::SaveProgress::FromJsonText(text);
    if (!record) return 0;
    const std::string first = record->ToJsonText();
    std::string error;
    auto again = fb::SaveProgress::FromJsonText(first, &error);
    if (!again) {
        std::fprintf(stderr, "a record that was read does not read after it is written: %s\n", error.c_str());
        std::abort();
    }
    if (again->ToJsonText() != first) {
        std::fprintf(stderr, "read, write, read and write again give another text\n");
        std::abort();
    }
    return 0;
}
