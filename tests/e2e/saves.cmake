# Saves that never lose progress, through the real program on damaged, hand-edited or unwritable
# per-user folders: focus_script (CMakeLists.txt) seeds each folder with focus_check.sh and checks the
# save files afterwards; the pictures stay in screenshots/focus beside the other scripted runs.
# Scene entries as the start-up writes them; `bad` names a scene that is not there.
set(scene0 [[{"id":0,"name":"\u9752\u9752\u8349\u539F","nameScene":"CultivateScene1","money":20,"focus":500,"unlockKey":0,"nowNum":0,"moneyRate":1,"isUnlock":true,"nowSceneId":1}]])
set(scene1_bad [[{"id":1,"name":"\u6EAA\u8C37\u7AF9\u6797","nameScene":"NoSuchScene","money":50,"focus":1200,"unlockKey":1,"nowNum":0,"moneyRate":1,"isUnlock":true,"nowSceneId":1}]])
set(scene2 [[{"id":2,"name":"\u6A31\u82B1\u5C0F\u9547","nameScene":"CultivateScene3","money":120,"focus":3000,"unlockKey":2,"nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":1}]])
set(scene3 [[{"id":3,"name":"\u96EA\u5C71\u6E29\u6CC9","nameScene":"CultivateScene4","money":300,"focus":6000,"unlockKey":3,"nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":1}]])
# A saved copy that names a scene that is not there takes the name from the table (row 1 is
# CultivateScene2): the current scene, 1, opens and stays current.
focus_script(saves_bad_scene seed SceneDataList.json "[${scene0},${scene1_bad},${scene2},${scene3}]"
             expect SceneDataList.json nowSceneId 1)
# Every unlocked scene's saved copy is wrong: the table still names them, so the game opens one
# rather than asking for a reinstall that could not mend the save.
string(REPLACE "CultivateScene1" "Gone" scene0_bad "${scene0}")
focus_script(saves_no_scene seed SceneDataList.json "[${scene0_bad},${scene1_bad},${scene2},${scene3}]"
             expect SceneDataList.json nowSceneId 1)
focus_script(saves_damaged empty MoneyData.json
             seed MoneyData.json.bak [[{"money":1234,"moneyClickEarnings":60,"moneyEarnings":60,"focus":10000,"focusEarnings":1,"key":1}]]
             seed FocusTimeData.json [[{"focusTime":-2147483648,"restTime":2592000,"autoFocus":false,"playBGM":true,"isPrivacy":true}]]
             seed SceneDataList.json [=[[{"id":0,"name":"\u9752\u9752\u8349\u539F","nameScene":"CultivateScene1","money":20,"focus":500,"unlockKey":0,"nowNum":-3,"moneyRate":1,"isUnlock":true,"nowSceneId":0}]]=]
             expect MoneyData.json money 1234)
focus_script(saves_notice folder MoneyData.json.tmp)
