# The program kept whole on odd inputs and surroundings: bad command lines and scripts, damaged
# assets, teardown on quit, the focus countdown's timing. Included from CMakeLists.txt beside it.

# The second session of a process counts from its press like the first.
focus_script(focus_second_session
             seed FocusTimeData.json [[{"focusTime":60,"restTime":60,"autoFocus":false,"playBGM":true,"isPrivacy":true}]]
             expect MoneyData.json focus 10120)

# Buying, unlocking and switching scenes, each on its own fresh per-user folder; the restart after a
# switch runs on a folder the switch script prepared.
focus_script(scene_buy expect MoneyData.json focus 2500 expect MoneyData.json money 10360
             expect MoneyData.json moneyEarnings 360)
focus_script(scene_switch expect MoneyData.json key 0 expect SceneDataList.json nowSceneId 1)
set(user ${CMAKE_CURRENT_BINARY_DIR}/user-scene_restart)
add_test(NAME script_scene_restart_switched
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/focus_check.sh $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/scene_switch.script ${user}
  WORKING_DIRECTORY ${shots}/focus)
set_tests_properties(script_scene_restart_switched PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 300
                     FIXTURES_SETUP scene_restart_switched)
add_test(NAME script_scene_restart
  COMMAND grove --headless --virtual-time --script ${CMAKE_CURRENT_SOURCE_DIR}/scene_restart.script --user-data ${user}
  WORKING_DIRECTORY ${shots}/focus)
set_tests_properties(script_scene_restart PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 300
                     FIXTURES_REQUIRED scene_restart_switched)

# Odd command lines, scripts and surroundings, through the real program: each refusal is a short clear
# message and a non-zero exit; the accepted ones log where the saves live.
foreach(case IN ITEMS empty_user_data script_folder script_dev_null frames_overflow seed_overflow
                      script_seconds_nan script_frames_nul script_huge_line long_scene_name
                      gone_working_folder_relative gone_working_folder home_unset relative_xdg
                      deep_scene missing_canvas unreadable_canvas canvas_without_layer)
  add_test(NAME bad_input_${case}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/bad_input.sh $<TARGET_FILE:grove> ${case}
            ${CMAKE_CURRENT_BINARY_DIR}/bad-input/${case})
  set_tests_properties(bad_input_${case} PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 120)
endforeach()

# Quitting runs the teardown: the script's quit, and SIGTERM and SIGINT on the real clock, with the
# settings panel open and changed; the saves hold what it showed, after a SIGKILL too.
focus_script(quit_settings_open expect FocusTimeData.json focusTime 1620 expect FocusTimeData.json autoFocus true)
foreach(signal IN ITEMS TERM INT KILL)
  add_test(NAME script_quit_signal_${signal}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/quit_signal.sh $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/quit_signal_wait.script
            ${CMAKE_CURRENT_BINARY_DIR}/user-quit-signal-${signal} ${signal})
  set_tests_properties(script_quit_signal_${signal} PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 180)
endforeach()

# One copy of the game a per-user folder: a second one stops and changes nothing.
add_test(NAME script_second_copy
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/second_copy.sh $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/quit_signal_wait.script
          ${CMAKE_CURRENT_BINARY_DIR}/user-second-copy)
set_tests_properties(script_second_copy PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 180)

# A FIFO in place of an application data file: the loader reports it and the game goes on or stops,
# never waits for a writer. One file of each kind a start reads (the saves' FIFOs are unit tests).
add_test(NAME fifo_application_data
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fifo_check.sh $<TARGET_FILE:grove> $<TARGET_FILE_DIR:grove>/data
          ${CMAKE_CURRENT_SOURCE_DIR}/fifo_start.script ${CMAKE_CURRENT_BINARY_DIR}/fifo-data
          RoleInfo.json SceneInfo.json MonsterInfo.json Settings.json Scenes/LoginScene.json
          Scenes/CultivateScene1.json ui sound music Android Fonts/NotoSansCJK-Regular.otf Resources/UI/Canvas.json
          Resources/SpriteAtlas/Icon_ItemIcons.png Resources/SpriteAtlas/Icon_ItemIcons.json
          Resources/Anim/Ambient/Sway.json Meshes/PineTree.json)
set_tests_properties(fifo_application_data PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 600)

# No file may grow at all (ulimit -f 0): the saves fail as on a full disk and the player is told,
# the process is not ended mid-save.
add_test(NAME script_file_size_limit
  COMMAND sh -c "ulimit -f 0 && exec \"$0\" --headless --virtual-time --script \"$1\" --user-data \"$2\""
          $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/full_disk.script ${CMAKE_CURRENT_BINARY_DIR}/user-file-size-limit)
set_tests_properties(script_file_size_limit PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 120)

# The focus countdown stops while the real window is in the background (unmapped by xdotool under
# Xvfb) and goes on once it shows again.
find_program(XDOTOOL xdotool)
if(XVFB_RUN AND XDOTOOL)
  add_test(NAME script_window_background_session
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/background_check.sh
            $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/background_session.script
            ${CMAKE_CURRENT_BINARY_DIR}/user-background-session)
  set_tests_properties(script_window_background_session PROPERTIES ENVIRONMENT "${gl_env};SDL_AUDIODRIVER=dummy"
                       TIMEOUT 180 RESOURCE_LOCK xvfb)
  # The window's icon and titles, F11, and a session that ends while another window has the focus: a
  # desktop notification through the freedesktop service, in a D-Bus session of its own.
  find_program(DBUS_RUN_SESSION dbus-run-session)
  if(DBUS_RUN_SESSION)
    add_test(NAME script_window_desktop_session
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${DBUS_RUN_SESSION} -- sh
              ${CMAKE_CURRENT_SOURCE_DIR}/desktop_check.sh $<TARGET_FILE:grove>
              ${CMAKE_CURRENT_SOURCE_DIR}/desktop_session.script ${CMAKE_CURRENT_BINARY_DIR}/user-desktop-session)
    set_tests_properties(script_window_desktop_session PROPERTIES ENVIRONMENT "${gl_env};SDL_AUDIODRIVER=dummy"
                         TIMEOUT 240 RESOURCE_LOCK xvfb SKIP_RETURN_CODE 77)
  endif()
  # A live drag to new sizes during a session: the window that keeps its picture follows every size.
  add_test(NAME script_window_resize_session
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/resize_check.sh
            $<TARGET_FILE:grove> $<TARGET_FILE:screenshot_check> ${CMAKE_CURRENT_SOURCE_DIR}/resize_session.script
            ${CMAKE_CURRENT_BINARY_DIR}/user-resize-session)
  set_tests_properties(script_window_resize_session PROPERTIES ENVIRONMENT "${gl_env};SDL_AUDIODRIVER=dummy"
                       TIMEOUT 180 RESOURCE_LOCK xvfb)
endif()
