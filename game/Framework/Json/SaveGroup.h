// Several save files replaced as one crash-safe unit: after a crash at any moment, either every
// file of the group holds its new text or every file holds its old one.
//
// Each new text is first written beside its file as "<file>.new" and flushed; then a journal
// ("SaveGroup.journal", written crash-safely itself) names the group — from that moment the group
// counts as saved; then each ".new" is renamed over its file and the journal is removed. The
// start-up check finishes a group whose journal exists (the renames are repeated where they are
// missing) and discards the ".new" files of a group whose journal was never written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace SaveGroup {

/// One file of a group: its path, its backup (empty: keep none) and its new text.
struct Entry {
    std::filesystem::path target;
    std::filesystem::path backup;
    std::string text;
};

/// The journal's name inside the save folder.
inline constexpr const char* kJournal = "SaveGroup.journal";

/// Replaces every entry's file (all in `folder`) as one unit. False, with the reason in `error`,
/// when the group could not be saved: before the journal, every file is left as it was.
bool commit(const std::filesystem::path& folder, const std::vector<Entry>& entries, std::string& error);

/// Finishes or discards a group that a crash interrupted in `folder`, logging what it did.
void recover(const std::filesystem::path& folder);

} // namespace SaveGroup
