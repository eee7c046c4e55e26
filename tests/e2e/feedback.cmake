# Feedback for rewards through the real program, each on a seeded per-user folder whose saves are
# checked afterwards (focus_script, CMakeLists.txt): a tap's floating reward and the counting pills (also
# at one frame a second in a focus session), and a bought item rising into view. The pictures stay in
# screenshots/focus beside the other scripted runs.
set(feedback_settings [[{"focusTime":60,"restTime":60,"autoFocus":false,"playBGM":true,"isPrivacy":true}]])
set(feedback_money [[{"money":100,"moneyClickEarnings":60,"moneyEarnings":60,"focus":100,"focusEarnings":1,"key":1}]])
# The first scene with four items bought, then the other three as a new installation writes them.
set(feedback_scenes [=[[{"id":0,"name":"\u9752\u9752\u8349\u539F","nameScene":"CultivateScene1","money":20,"focus":500,"unlockKey":0,"nowNum":4,"moneyRate":1,"isUnlock":true,"nowSceneId":0},{"id":1,"name":"\u6EAA\u8C37\u7AF9\u6797","nameScene":"CultivateScene2","money":50,"focus":1200,"unlockKey":1,"nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":0},{"id":2,"name":"\u6A31\u82B1\u5C0F\u9547","nameScene":"CultivateScene3","money":120,"focus":3000,"unlockKey":2,"nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":0},{"id":3,"name":"\u96EA\u5C71\u6E29\u6CC9","nameScene":"CultivateScene4","money":300,"focus":6000,"unlockKey":3,"nowNum":0,"moneyRate":1,"isUnlock":false,"nowSceneId":0}]]=])
# The frame that carries the script's quit still pays its second of focus: 106 saved after 105 shown.
focus_script(feedback_reward seed FocusTimeData.json ${feedback_settings} seed MoneyData.json ${feedback_money}
             expect MoneyData.json money 280 expect MoneyData.json focus 106)
focus_script(feedback_purchase seed FocusTimeData.json ${feedback_settings} seed SceneDataList.json ${feedback_scenes}
             expect MoneyData.json focus 9500 expect SceneDataList.json nowNum 5)
