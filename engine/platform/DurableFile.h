// Whole-file writes that survive a crash or a power cut at any moment: the text goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the old file, so a
// reader finds either the old text or the new one, never a mix.
//
// The temporary file is always created afresh: a stale one is unlinked first (a planted link goes,
// its target is never touched) and the new one is opened exclusively without following links, so
// the text can only ever land in a file this writer made.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace DurableFile {

/// Replaces `target` with `text`. When `backup` is not empty and `target` exists, the old
/// `target` becomes `backup` first. False, with the reason in `error`, leaves `target` as it was.
bool write(const std::filesystem::path& target, std::string_view text, const std::filesystem::path& backup,
    std::string& error);

/// Writes `text` to a new file `staged` and flushes it, without making it any save yet. A file
/// already at `staged` is unlinked first. False (with `error`) leaves no `staged` behind.
bool stage(const std::filesystem::path& staged, std::string_view text, std::string& error);

/// Adds `text` at the end of `target` (made when missing, never through a link) and flushes it.
/// False (with `error`) when it could not; a power cut may leave a part of `text` at the end.
bool append(const std::filesystem::path& target, std::string_view text, std::string& error);

/// Renames the flushed `staged` over `target`, keeping the old `target` as `backup` first when
/// `backup` is not empty. The caller flushes the folder afterwards.
bool install(const std::filesystem::path& staged, const std::filesystem::path& target,
    const std::filesystem::path& backup, std::string& error);

/// Makes the renames and unlinks in `folder` durable; false (logged) when the flush fails.
bool syncFolder(const std::filesystem::path& folder);

/// Unlinks `path` when it exists; false (with `error`) when it exists and stays.
bool remove(const std::filesystem::path& path, std::string& error);

enum class ReadOutcome { Read, Missing, Failed };

/// Reads the whole of `path` into `text`; `Failed` (with `error`) when it exists but cannot be read.
ReadOutcome read(const std::filesystem::path& path, std::string& text, std::string& error);

/// How many set-aside copies of one file are kept; older ones are removed as a new one is made.
inline constexpr int kKeptAside = 3;

/// Renames `path` to `path` + ".corrupt-<local time>" (with a counter if that name is taken),
/// removes all but the newest `kKeptAside` such copies, and returns the new name, or an empty path
/// with `error` when the rename fails.
std::filesystem::path setAside(const std::filesystem::path& path, std::string& error);

/// The steps at which a write changes the disk, in the order one write takes them.
enum class Step { Create, Write, Flush, Backup, Rename, FlushFolder, Remove };

/// Called before every step with the file it touches; returning false makes the step fail as a
/// full disk would. Fault-injection tests use it to fail or to end the process at each step.
using FaultHook = bool (*)(Step step, const std::filesystem::path& path);

/// Installs `hook` (nullptr: none, the default).
void setFaultHook(FaultHook hook);

} // namespace DurableFile
