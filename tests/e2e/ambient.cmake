# The living world through the real program: two pictures of the login scene a second apart differ,
# and two during a focus session (one frame a second, the panel folded to its strip) differ in the
# world and the countdown only. Each run starts from a fresh per-user folder; the pictures stay in
# screenshots/ambient for a person to look at.
file(MAKE_DIRECTORY ${shots}/ambient)
set(ambient_user ${CMAKE_CURRENT_BINARY_DIR}/user-ambient-login)
add_test(NAME script_ambient_login_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${ambient_user})
set_tests_properties(script_ambient_login_fresh PROPERTIES FIXTURES_SETUP ambient_login_fresh)
add_test(NAME script_ambient_login
  COMMAND grove --headless --virtual-time --script ${CMAKE_CURRENT_SOURCE_DIR}/ambient_login.script
          --user-data ${ambient_user}
  WORKING_DIRECTORY ${shots}/ambient)
set_tests_properties(script_ambient_login PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 120
                     FIXTURES_REQUIRED ambient_login_fresh FIXTURES_SETUP ambient_login)
add_test(NAME script_ambient_login_check
  COMMAND screenshot_check --alive ${shots}/ambient/login-alive-0.png ${shots}/ambient/login-alive-1.png)
set_tests_properties(script_ambient_login_check PROPERTIES FIXTURES_REQUIRED ambient_login)

add_test(NAME script_ambient_session
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/focus_check.sh $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/ambient_session.script
          ${CMAKE_CURRENT_BINARY_DIR}/user-ambient-session
          seed FocusTimeData.json [[{"focusTime":60,"restTime":60,"autoFocus":false,"playBGM":true,"isPrivacy":true}]]
  WORKING_DIRECTORY ${shots}/ambient)
set_tests_properties(script_ambient_session PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 120 FIXTURES_SETUP ambient_session)
add_test(NAME script_ambient_session_check
  COMMAND screenshot_check --session ${shots}/ambient/session-0.png ${shots}/ambient/session-1.png)
set_tests_properties(script_ambient_session_check PROPERTIES FIXTURES_REQUIRED ambient_session)
