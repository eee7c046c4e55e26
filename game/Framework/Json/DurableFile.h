// Whole-file writes that survive a crash or a power cut at any moment: the text goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the old file, so a
// reader finds either the old text or the new one, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace DurableFile {

/// Replaces `target` with `text`. When `backup` is not empty and `target` exists, the old
/// `target` becomes `backup` first. False, with the reason in `error`, leaves `target` as it was.
bool write(const std::filesystem::path& target, std::string_view text, const std::filesystem::path& backup,
    std::string& error);

enum class ReadOutcome { Read, Missing, Failed };

/// Reads the whole of `path` into `text`; `Failed` (with `error`) when it exists but cannot be read.
ReadOutcome read(const std::filesystem::path& path, std::string& text, std::string& error);

/// Renames `path` to `path` + ".corrupt-<local time>" (with a counter if that name is taken) and
/// returns the new name, or an empty path with `error` when the rename fails.
std::filesystem::path setAside(const std::filesystem::path& path, std::string& error);

} // namespace DurableFile
