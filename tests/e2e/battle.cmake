# The battle through the real flow (login, bottom bar 战斗, the battle entry, the team panel), each run
# from an empty per-user folder on the virtual clock with a fixed seed, headless on the offscreen GL
# context. The pictures stay in screenshots/battle and are checked loosely; the keys are read from the
# save file each run left behind.
file(MAKE_DIRECTORY ${shots}/battle)
set(battle_env "${gl_env};SDL_VIDEODRIVER=offscreen")
foreach(run IN ITEMS "win;2" "loss;1" "leave;1" "empty;1" "speed;1" "melee;2")
  list(GET run 0 name)
  list(GET run 1 keys)
  set(user ${CMAKE_CURRENT_BINARY_DIR}/user-battle-${name})
  add_test(NAME script_offscreen_battle_${name}_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${user})
  set_tests_properties(script_offscreen_battle_${name}_reset PROPERTIES FIXTURES_SETUP battle_${name}_reset)
  add_test(NAME script_offscreen_battle_${name}
    COMMAND grove --headless --virtual-time --seed 7 --script ${CMAKE_CURRENT_SOURCE_DIR}/battle_${name}.script
            --user-data ${user}
    WORKING_DIRECTORY ${shots}/battle)
  set_tests_properties(script_offscreen_battle_${name} PROPERTIES ENVIRONMENT "${battle_env}" TIMEOUT 600
                       FIXTURES_REQUIRED battle_${name}_reset FIXTURES_SETUP battle_${name})
  add_test(NAME script_offscreen_battle_${name}_keys
    COMMAND ${CMAKE_COMMAND} -DFILE=${user}/MoneyData.json -DKEY=${keys} -P ${CMAKE_CURRENT_SOURCE_DIR}/battle_check_key.cmake)
  set_tests_properties(script_offscreen_battle_${name}_keys PROPERTIES FIXTURES_REQUIRED battle_${name})
endforeach()
foreach(shot IN ITEMS "battle;battle-march;win" "battle-fight;battle-fight;win" "battle-result;battle-win;win"
                      "battle-result;battle-loss;loss")
  list(GET shot 0 mode)
  list(GET shot 1 picture)
  list(GET shot 2 run)
  add_test(NAME screenshot_${picture}_check COMMAND screenshot_check --${mode} ${shots}/battle/${picture}.png)
  set_tests_properties(screenshot_${picture}_check PROPERTIES FIXTURES_REQUIRED battle_${run})
endforeach()
add_test(NAME screenshot_battle_lane_check
  COMMAND screenshot_check --lane ${shots}/battle/lane-centre.png ${shots}/battle/lane-right.png
          ${shots}/battle/lane-right-later.png)
set_tests_properties(screenshot_battle_lane_check PROPERTIES FIXTURES_REQUIRED battle_speed)

# Thirty minutes of marching on the virtual clock (no screenshots: the null renderer): the ground never
# stops coming and the pool never makes a third piece. tools/bench-battle-march.sh measures its memory.
set(user ${CMAKE_CURRENT_BINARY_DIR}/user-battle-march)
add_test(NAME script_headless_battle_march_reset COMMAND ${CMAKE_COMMAND} -E rm -rf ${user})
set_tests_properties(script_headless_battle_march_reset PROPERTIES FIXTURES_SETUP battle_march_reset)
add_test(NAME script_headless_battle_march
  COMMAND grove --headless --virtual-time --seed 7 --script ${CMAKE_CURRENT_SOURCE_DIR}/battle_march.script
          --user-data ${user})
set_tests_properties(script_headless_battle_march PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED battle_march_reset)
