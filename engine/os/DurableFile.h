// Whole-file writes that survive a crash or a power cut at any moment: the text goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the old file, so a
// reader finds either the old text or the new one, never a mix.
//
// A file that is saved every second can leave the flush to later (writeUnflushed): each text still
// replaces the file at once, so a killed process loses nothing, but a power cut may leave the file
// empty or damaged, and the loader then falls back to the backup. Such writes are only safe while
// the backup holds a flushed copy, which keepBackup makes; a file only ever becomes the backup
// after it has itself been flushed.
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

/// Replaces `target` with `text` for every reader at once, as `write` does, but without flushing
/// anything: a power cut may lose the text, or leave `target` empty or damaged. Call it only while
/// `keepBackup` has made a flushed backup of an earlier text. False (with `error`) leaves `target`
/// as it was.
bool writeUnflushed(const std::filesystem::path& target, std::string_view text, std::string& error);

/// Flushes the existing `target` and makes it the backup `backup` too, durably: once this returns
/// true, a power cut leaves at least this text in `backup`. False when `target` is missing (with
/// `error` empty) or a step failed (with `error`).
bool keepBackup(const std::filesystem::path& target, const std::filesystem::path& backup, std::string& error);

/// Flushes the text of `target` and its folder: after a power cut it reads as it does now. False
/// (with `error`) when a flush failed.
bool flush(const std::filesystem::path& target, std::string& error);

/// Unlinks `path` when it exists; false (with `error`) when it exists and stays.
bool remove(const std::filesystem::path& path, std::string& error);

enum class ReadOutcome { Read, Missing, Failed };

/// Reads the whole of `path` into `text`; `Failed` (with `error`) when it exists but cannot be read.
ReadOutcome read(const std::filesystem::path& path, std::string& text, std::string& error);

/// How many set-aside copies of one file are kept; older ones are removed as a new one is made.
inline constexpr int kKeptAside = 3;

/// Renames `path` to `path` + ".corrupt-<local time>" (with a counter if that name is taken),
/// removes the oldest other such copies so that `kKeptAside` remain with the new one, and returns
/// the new name, or an empty path with `error` when the rename fails.
std::filesystem::path setAside(const std::filesystem::path& path, std::string& error);

/// As setAside, but keeps a copy (a hard link where the folder allows one) and leaves `path` in
/// place, so that a crash before `path` is replaced never leaves it missing.
std::filesystem::path keepAside(const std::filesystem::path& path, std::string& error);

/// The steps at which a write changes the disk, in the order one write takes them.
enum class Step { Create, Write, Flush, Backup, Rename, FlushFolder, Remove };

/// One disk step as the fault hook sees it, before it is taken.
struct Operation {
    Step step;
    /// The file or folder the step changes.
    const std::filesystem::path& path;
    /// Backup and Rename: the file linked or renamed to `path`; empty otherwise.
    const std::filesystem::path& from;
    /// Write: the bytes written.
    std::string_view text;
};

/// Called before every step; returning false makes the step fail as a full disk would.
/// Fault-injection tests use it to fail or to end the process at each step, and to follow the
/// order of the steps.
using FaultHook = bool (*)(const Operation& operation);

/// Installs `hook` (nullptr: none, the default).
void setFaultHook(FaultHook hook);

} // namespace DurableFile
