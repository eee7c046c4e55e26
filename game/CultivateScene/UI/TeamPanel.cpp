/*
 * Edits the saved team through two row lists whose rows are made by callbacks that may run later.
 * The saved entries and m_memberKeys run in parallel, so index i in both means the same member;
 * every insertion and removal must change both. A row carries its member's key, not an index,
 * since indices shift when an earlier member is removed. Leaving for battle swaps the panels for
 * the loading screen, and a static callback hands the team over once the scene is there.
 */
#include "game/CultivateScene/UI/TeamPanel.h"

#include <algorithm>

#include "game/BattleScene/BattleSceneMgr.h"
#include "game/CultivateScene/UI/ChangeBattlePanel.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/TeamItem.h"
#include "game/CultivateScene/UI/TeamSelectItem.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Scene/SceneMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/TipPanel.h"

void TeamPanel::ShowMe()
{
    // A show of the shown panel starts both lists over rather than listing everything twice.
    itemRoleList.Clear();
    itemTeamList.Clear();
    m_adding = 0;
    scrollViewRole = GetControl<engine::ScrollRect>("scrollViewRole");
    scrollViewTeam = GetControl<engine::ScrollRect>("scrollViewTeam");
    GameDataMgr* data = GameDataMgr::Instance();
    int roles = int(data->roleInfoLise.size());
    for (int i = 0; i < roles; ++i)
        CratingRole(i);
    // Keys are rebuilt in step with the saved entries. m_nextKey is not rewound, so a key from an
    // earlier show cannot match a new member.
    m_memberKeys.clear();
    for (const TeamData& entry : data->teamDataList) {
        m_memberKeys.push_back(++m_nextKey);
        CratingTeam(entry.id, entry, m_nextKey);
    }
}

void TeamPanel::HideMe()
{
    itemRoleList.Clear();
    itemTeamList.Clear();
    // Additions dropped with the cleared rows no longer count themselves down, and a leftover
    // count would block places in the next show.
    m_adding = 0;
}

void TeamPanel::CratingRole(int roleDataListNum)
{
    itemRoleList.Create(*this, scrollViewRole.get(), "TeamItem", [roleDataListNum](engine::GameObject* row) {
        if (TeamItem* item = row->GetComponent<TeamItem>())
            item->InitInfo(roleDataListNum);
    });
}

void TeamPanel::CratingTeam(int roleDataListNum, const TeamData& teamData, std::uint64_t memberKey)
{
    // The entry is captured by value because the caller's reference points into the saved list,
    // which may change before the row is made.
    itemTeamList.Create(*this, scrollViewTeam.get(), "TeamSelectItem",
                        [roleDataListNum, teamData, memberKey](engine::GameObject* row) {
                            if (TeamSelectItem* item = row->GetComponent<TeamSelectItem>())
                                item->InitInfo(roleDataListNum, teamData, memberKey);
                        });
}

void TeamPanel::AddMember(TeamItem& row)
{
    if (!row.roleData)
        return;
    std::vector<TeamData>& team = GameDataMgr::Instance()->teamDataList;
    // The saved members count already, whether their rows have appeared or not; of the rows on their
    // way only the additions are not saved yet.
    if (int(team.size()) + m_adding >= kMaxMembers)
        return;
    // Reserves the place at the tap, not at the row's arrival. With 3 saved and 1 on its way, 4 is
    // below 5 and this tap passes; the next finds 3 + 2 and is refused.
    ++m_adding;
    int roleId = row.roleData->id;
    // Held as a Ref and tested on arrival, since the tapped row may be gone by then; the role id
    // is copied above for the same reason.
    engine::Ref<TeamItem> from(&row);
    itemTeamList.Create(*this, scrollViewTeam.get(), "TeamSelectItem", [this, roleId, from](engine::GameObject* made) {
        // The reservation turns into a saved entry within this callback, so the sum checked
        // against kMaxMembers stays the same.
        --m_adding;
        TeamData entry(roleId);
        if (TeamItem* source = from.get())
            source->teamData = entry;
        std::uint64_t key = ++m_nextKey;
        if (TeamSelectItem* item = made->GetComponent<TeamSelectItem>())
            item->InitInfo(roleId, entry, key);
        GameDataMgr* data = GameDataMgr::Instance();
        data->teamDataList.push_back(entry);
        m_memberKeys.push_back(key);
        data->SaveTeamDataList();
    });
}

void TeamPanel::RemoveMember(TeamSelectItem& row)
{
    auto at = std::find(m_memberKeys.begin(), m_memberKeys.end(), row.memberKey);
    // A row whose member has already been removed finds no key, and nothing is erased or saved.
    if (at == m_memberKeys.end())
        return;
    GameDataMgr* data = GameDataMgr::Instance();
    // The key's offset is the entry's index: with keys 4, 7, 9, removing 7 erases entry 1. This
    // comes before the key's own erase, which invalidates `at`.
    data->teamDataList.erase(data->teamDataList.begin() + (at - m_memberKeys.begin()));
    m_memberKeys.erase(at);
    data->SaveTeamDataList();
    itemTeamList.Remove(row.gameObject());
}

void TeamPanel::ClickBtn(const std::string& btnName)
{
    if (btnName == "btnBattle") {
        Battle();
    } else if (btnName == "btnQuit" || btnName == "btnBK") {
        UIMgr::Instance()->HidePanel<TeamPanel>();
        UIMgr::Instance()->ShowPanel<ChangeBattlePanel>(E_UILayer::Middle);
    }
}

void TeamPanel::Battle()
{
    UIMgr* ui = UIMgr::Instance();
    // A battle without fighters can be neither won nor lost.
    if (GameDataMgr::Instance()->teamDataList.empty()) {
        ui->ShowPanel<TipPanel>(E_UILayer::Top,
                                engine::Delegate<TipPanel*>([](TipPanel* tip) { tip->ChangeInfo(kPickRolesFirst); }));
        return;
    }
    ui->HidePanel<TeamPanel>();
    ui->HidePanel<JoystickPanel>();
    ui->HidePanel<MoneyPanel>();
    ui->HidePanel<CultivateBotPanel>();
    // Synchronous, so its show hook forgets the cultivation scene before the load starts.
    ui->ShowPanel<LoadingPanel>(E_UILayer::System, {}, true);
    SceneMgr::Instance()->LoadSceneAsync("BattleScene", SceneMgr::UnityAction(&TeamPanel::OnBattleLoaded));
}

void TeamPanel::OnBattleLoaded()
{
    BattleSceneMgr::Instance()->InitInfo(GameDataMgr::Instance()->teamDataList);
    UIMgr* ui = UIMgr::Instance();
    ui->ShowPanel<JoystickPanel>(E_UILayer::Bottom);
    // Hidden last, so the loading screen is still up while the battle receives its team and the
    // joystick is shown.
    ui->HidePanel<LoadingPanel>();
}
