#pragma once
// Whole-file reads and safe replacement of files (the save file).
#include <optional>
#include <string>

namespace fb {

// The whole content of a file, or nullopt (and why in `error`) when it cannot be opened or read,
// or is no regular file (a folder, a pipe).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Replaces `path` with `content`: writes a temporary file in the same folder, flushes it to the
// disk and renames it over the old file. On any failure the old file is left as it was, the
// temporary file is removed, and false is returned with the reason in `error`. After the
// rename the folder is flushed too, so that the new file survives a power cut.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);

// Moves `path` aside to `path` + ".bad" (or ".bad.1", ".bad.2", ... when those are taken) so
// that nothing overwrites it. Returns the new path, or nullopt when the move failed.
std::optional<std::string> MoveFileAside(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace fb
