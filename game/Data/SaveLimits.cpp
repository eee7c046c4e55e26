/*
 * Holds loaded save data to usable values in place, and each public function returns whether it
 * changed anything. The Clamp overloads send each checked member through Limit, which does the
 * comparing, the log line and the assignment; the two list versions reach it through ClampEntries.
 * The two repairs compare saved scene entries with the scene table and with the list itself. No
 * state is kept between calls, and nothing is written back to disk here.
 */
#include "game/Data/SaveLimits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace SaveLimits {
namespace {

// Both bounds are allowed values, so a member equal to either is left alone and not logged. With
// 0..100, a value of -5 becomes 0 and 100 stays.
template <typename T> bool Limit(T& value, T lowest, T highest, const char* file, const std::string& member)
{
    T held = std::clamp(value, lowest, highest);
    if (held == value)
        return false;
    // Logged before the assignment, while `value` still has the number read from the file.
    engine::Log::warning(file, ": ", member, " ", value, " is outside ", lowest, "..", highest, "; using ", held);
    value = held;
    return true;
}

template <typename T> bool NotNegative(T& value, const char* file, const std::string& member)
{
    return Limit(value, T(0), std::numeric_limits<T>::max(), file, member);
}

// "[i]." before a member's name in a list file's log lines.
std::string EntryPath(size_t i)
{
    // Appended, not "[" + ...: GCC 12 warns falsely (-Wrestrict) on that.
    std::string path = "[";
    path += std::to_string(i);
    path += "].";
    return path;
}

// Applies `clampOne(entry, "[i].")` to every entry of a list file; true when it changed any.
template <typename T, typename ClampOne> bool ClampEntries(std::vector<T>& entries, ClampOne clampOne)
{
    bool changed = false;
    // The call stands left of ||, so it runs for each entry even after an earlier one changed; the
    // other way round, the first change would end the clamping.
    for (size_t i = 0; i < entries.size(); ++i)
        changed = clampOne(entries[i], EntryPath(i)) || changed;
    return changed;
}

} // namespace

bool Clamp(MoneyData& money)
{
    constexpr const char* kFile = "MoneyData.json";
    bool changed = NotNegative(money.money, kFile, "money");
    // |= evaluates its right side whatever `changed` holds, so one bad member does not hide the
    // next.
    changed |= NotNegative(money.moneyClickEarnings, kFile, "moneyClickEarnings");
    changed |= NotNegative(money.moneyEarnings, kFile, "moneyEarnings");
    changed |= NotNegative(money.focus, kFile, "focus");
    changed |= NotNegative(money.focusEarnings, kFile, "focusEarnings");
    changed |= NotNegative(money.key, kFile, "key");
    return changed;
}

bool Clamp(FocusTimeData& settings)
{
    constexpr const char* kFile = "FocusTimeData.json";
    bool changed =
        Limit(settings.focusTime, FocusTimeData::kShortestTime, FocusTimeData::kLongestTime, kFile, "focusTime");
    changed |= Limit(settings.restTime, FocusTimeData::kShortestTime, FocusTimeData::kLongestTime, kFile, "restTime");
    return changed;
}

bool Clamp(std::vector<SceneData>& scenes)
{
    // `entry` already carries the index, so the third scene's member is logged as "[2].nowNum".
    return ClampEntries(scenes, [](SceneData& scene, const std::string& entry) {
        constexpr const char* kFile = "SceneDataList.json";
        // Above the scene's item count is kept: the scene manager shows every item then.
        bool changed = NotNegative(scene.nowNum, kFile, entry + "nowNum");
        return NotNegative(scene.moneyRate, kFile, entry + "moneyRate") || changed;
    });
}

bool Clamp(std::vector<RoleData>& roles)
{
    return ClampEntries(roles, [](RoleData& role, const std::string& entry) {
        constexpr const char* kFile = "RoleDataList.json";
        bool changed = Limit(role.nowLevel, 1, std::numeric_limits<int32_t>::max(), kFile, entry + "nowLevel");
        return NotNegative(role.nowExp, kFile, entry + "nowExp") || changed;
    });
}

bool RepairTableCopies(std::vector<SceneData>& scenes, const std::vector<SceneInfo>& table)
{
    bool changed = false;
    // Stops at the shorter of the two lists; entries without a table row keep what was saved.
    for (size_t i = 0; i < scenes.size() && i < table.size(); ++i) {
        // Bound as the base class on purpose: the assignment below replaces only the SceneInfo
        // part, and the progress in `nowNum`, `moneyRate`, `isUnlock` and `nowSceneId` survives.
        SceneInfo& copy = scenes[i];
        const SceneInfo& row = table[i];
        if (copy.name == row.name && copy.nameScene == row.nameScene && copy.money == row.money &&
            copy.focus == row.focus && copy.unlockKey == row.unlockKey)
            continue;
        engine::Log::warning("SceneDataList.json: ", EntryPath(i), "nameScene \"", copy.nameScene,
                             "\" and its prices differ from row ", i, " of SceneInfo.json; using the table's");
        copy = row;
        changed = true;
    }
    return changed;
}

bool RepairCurrentScene(std::vector<SceneData>& scenes)
{
    if (scenes.empty())
        return false;
    int32_t current = scenes[0].nowSceneId;
    // The order matters: the sign is tested before the cast to size_t and the bound before the
    // indexing. In a list of 3, a saved 3 fails the bound and is reset to 0.
    if (current >= 0 && size_t(current) < scenes.size() && scenes[size_t(current)].isUnlock)
        return false;
    engine::Log::warning("SceneDataList.json: nowSceneId ", current, " is not an unlocked scene of the ", scenes.size(),
                         " in the list; the current scene is scene 0 again");
    scenes[0].nowSceneId = 0;
    return true;
}

} // namespace SaveLimits
