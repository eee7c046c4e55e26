// Power cuts at every disk step of the saves a focus session makes. A model of the disk follows the
// writer's steps through the fault hook: which name points at which file, and which texts and names
// are flushed. Before each step it lists every state a power cut there could leave — each name at
// its flushed place or at any place it took since its folder was last flushed, each unflushed text
// whole, cut short or empty — and a fresh start must load each of them without losing the file or
// any save older than the flush interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/os/DurableFile.h"
#include "game/Data/MoneyData.h"
#include "game/Framework/Json/JsonMgr.h"
#include "support/TempDataFolders.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDataFolders;

constexpr const char* kTarget = "MoneyData.json";
constexpr const char* kBackup = "MoneyData.json.bak";

// What a power cut may leave of one name: absent, or a text.
using Found = std::optional<std::string>;

class DiskModel {
public:
    // Follows one step the writer is about to take.
    void take(const DurableFile::Operation& op)
    {
        const std::string name = op.path.filename().string();
        switch (op.step) {
        case DurableFile::Step::Create:
            m_files.push_back({});
            bind(name, int(m_files.size()) - 1);
            break;
        case DurableFile::Step::Write:
            m_files.at(size_t(at(name))).cached += op.text;
            break;
        case DurableFile::Step::Flush:
            m_files.at(size_t(at(name))).flushed = m_files.at(size_t(at(name))).cached;
            break;
        case DurableFile::Step::Backup:
            bind(name, at(op.from.filename().string()));
            break;
        case DurableFile::Step::Rename:
            bind(name, at(op.from.filename().string()));
            bind(op.from.filename().string(), kAbsent);
            break;
        case DurableFile::Step::Remove:
            bind(name, kAbsent);
            break;
        case DurableFile::Step::FlushFolder:
            m_since.clear();
            break;
        }
    }

    // Every (target, backup) pair a power cut now could leave.
    std::set<std::pair<Found, Found>> afterACut() const
    {
        std::set<std::pair<Found, Found>> states;
        for (const Found& target : possible(kTarget))
            for (const Found& backup : possible(kBackup))
                states.insert({target, backup});
        return states;
    }

private:
    static constexpr int kAbsent = -1;
    struct File {
        std::string cached;
        std::string flushed;
    };

    int at(const std::string& name) const
    {
        auto found = m_names.find(name);
        return found == m_names.end() ? kAbsent : found->second;
    }
    void bind(const std::string& name, int file)
    {
        std::vector<int>& places = m_since[name];
        if (places.empty())
            places.push_back(at(name));
        places.push_back(file);
        m_names[name] = file;
    }
    // A name comes back at its flushed place or any it took since; a text that was never flushed
    // as it stands comes back whole, cut short or as its flushed text (empty if none).
    std::set<Found> possible(const std::string& name) const
    {
        auto since = m_since.find(name);
        std::vector<int> places = since == m_since.end() ? std::vector<int>{at(name)} : since->second;
        std::set<Found> found;
        for (int place : places) {
            if (place == kAbsent) {
                found.insert(std::nullopt);
                continue;
            }
            const File& file = m_files.at(size_t(place));
            found.insert(file.flushed);
            if (file.cached != file.flushed) {
                found.insert(file.cached);
                found.insert(file.cached.substr(0, file.cached.size() / 2));
            }
        }
        return found;
    }

    std::vector<File> m_files;
    std::map<std::string, int> m_names;
    // Per name changed since its folder was last flushed: its flushed place, then each place it took.
    std::map<std::string, std::vector<int>> m_since;
};

// The test's view of the writer while it runs: the model, the least money every cut state must
// still hold, and the disk flushes counted.
struct Watch {
    DiskModel disk;
    int64_t floor = -1;
    std::map<std::pair<Found, Found>, int64_t> cuts;
    int flushes = 0;
};
Watch* g_watch = nullptr;

// Notes what a cut at this moment could leave, with the least money it must hold.
void Cut(Watch& watch)
{
    for (const auto& state : watch.disk.afterACut()) {
        auto [entry, added] = watch.cuts.try_emplace(state, watch.floor);
        entry->second = std::max(entry->second, watch.floor);
    }
}

bool Follow(const DurableFile::Operation& op)
{
    Cut(*g_watch);
    g_watch->flushes += op.step == DurableFile::Step::Flush || op.step == DurableFile::Step::FlushFolder;
    g_watch->disk.take(op);
    return true;
}

class PowerCutTest : public ::testing::Test {
protected:
    PowerCutTest()
    {
        engine::World::reset();
        g_watch = &watch;
        DurableFile::setFaultHook(&Follow);
    }
    ~PowerCutTest() override
    {
        DurableFile::setFaultHook(nullptr);
        g_watch = nullptr;
        engine::World::reset();
    }

    // A save of `money` at `second` of real time; `flushLater` as a session's payment makes it.
    void Save(int64_t money, double second, bool flushLater)
    {
        engine::World::get().time().realtime = second;
        // Whatever was saved more than the flush interval ago must survive any cut from now on.
        for (const auto& [at, amount] : m_saves)
            if (at < second - JsonMgr::kFlushInterval)
                watch.floor = std::max(watch.floor, amount);
        MoneyData data;
        data.money = money;
        ASSERT_TRUE(flushLater ? json->SaveDataFlushLater(data, "MoneyData") : json->SaveData(data, "MoneyData"));
        m_saves.emplace_back(second, money);
        if (!flushLater)
            watch.floor = money;
    }
    void Flush()
    {
        ASSERT_TRUE(json->FlushSaves());
        if (!m_saves.empty())
            watch.floor = m_saves.back().second;
    }
    // Both files gone, as on a new phone: nothing is owed until the next save.
    void StartAfresh()
    {
        for (const char* name : {kTarget, kBackup}) {
            fs::path path = folders.user() / name;
            fs::remove(path);
            watch.disk.take({DurableFile::Step::Remove, path, {}, {}});
        }
        watch.floor = -1;
        m_saves.clear();
    }

    // Lays out each state a cut could leave and loads it as a fresh start would.
    void CheckEveryCut()
    {
        DurableFile::setFaultHook(nullptr);
        Cut(watch);
        ASSERT_FALSE(watch.cuts.empty());
        for (const auto& [state, floor] : watch.cuts) {
            if (floor < 0)
                continue;
            for (const std::string& entry : TempDataFolders::list(folders.user()))
                fs::remove(folders.user() / entry);
            if (state.first)
                TempDataFolders::writeFile(folders.user() / kTarget, *state.first);
            if (state.second)
                TempDataFolders::writeFile(folders.user() / kBackup, *state.second);
            LoadResult<MoneyData> loaded = json->TryLoadData<MoneyData>("MoneyData", false);
            SCOPED_TRACE("file " + state.first.value_or("(none)") + ", backup " + state.second.value_or("(none)"));
            EXPECT_TRUE(loaded.status == LoadStatus::Loaded || loaded.status == LoadStatus::FromBackup)
                << "the whole file was lost: " << loaded.error;
            EXPECT_GE(loaded.data.money, floor) << "a save older than the flush interval was lost";
            if (::testing::Test::HasFailure())
                return;
        }
    }

    TempDataFolders folders;
    JsonMgr* json = JsonMgr::Instance();
    Watch watch;

private:
    std::vector<std::pair<double, int64_t>> m_saves;
};

TEST_F(PowerCutTest, ASessionsSavesSurviveACutAtEveryStep)
{
    int64_t money = 1;
    double second = 0;
    // Before the session: a purchase, saved flushed.
    Save(money++, second++, false);
    // Thirty seconds of payments, a purchase among them, then a pause.
    for (int i = 0; i < 30; ++i)
        Save(money++, second++, i != 13);
    Flush();
    // Resumed after a while, then ended.
    second += 100;
    for (int i = 0; i < 12; ++i)
        Save(money++, second++, true);
    Flush();
    // The first payment ever, with no file on disk yet, is flushed at once.
    StartAfresh();
    Save(money++, second++, true);
    CheckEveryCut();
}

TEST_F(PowerCutTest, PaymentsEverySecondFlushTheDiskOnlyEveryInterval)
{
    double second = 0;
    Save(0, second++, false);
    const int before = watch.flushes;
    const int seconds = 3 * int(JsonMgr::kFlushInterval);
    for (int i = 1; i <= seconds; ++i)
        Save(i, second++, true);
    // Each interval flushes the file that closes it, the backup that opens the next, and the folder
    // after each: four, where a flushed save each second would take three every second.
    EXPECT_LE(watch.flushes - before, 4 * (seconds / int(JsonMgr::kFlushInterval) + 1));
    // A reader finds every payment at once.
    EXPECT_EQ(json->LoadData<MoneyData>("MoneyData", false).money, seconds);
}

} // namespace
