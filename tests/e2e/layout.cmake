# The layout at every supported window size, from a small phone to a large landscape window, headless
# on the offscreen context: layout.script checks that the currency pills and the bottom bar stay clear
# of each open panel, that every control of it lies inside the window and that its text is readable,
# and takes the pictures, which stay in screenshots/layout-WxH for a person to look at; the loading
# cover's picture is checked to reach the window's edges.
foreach(size IN ITEMS 360x640 540x960 720x960 960x540 1080x1920 1920x1080)
  set(user ${CMAKE_CURRENT_BINARY_DIR}/user-layout-${size})
  set(layout_shots ${shots}/layout-${size})
  file(MAKE_DIRECTORY ${layout_shots})
  add_test(NAME script_layout_${size}_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${user})
  set_tests_properties(script_layout_${size}_fresh PROPERTIES FIXTURES_SETUP layout_${size}_fresh)
  add_test(NAME script_layout_${size}
    COMMAND grove --headless --virtual-time --window-size ${size} --script ${CMAKE_CURRENT_SOURCE_DIR}/layout.script
            --user-data ${user}
    WORKING_DIRECTORY ${layout_shots})
  set_tests_properties(script_layout_${size} PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 180
                       FIXTURES_REQUIRED layout_${size}_fresh FIXTURES_SETUP layout_${size})
  add_test(NAME script_layout_${size}_cover COMMAND screenshot_check --cover ${layout_shots}/loading.png)
  set_tests_properties(script_layout_${size}_cover PROPERTIES FIXTURES_REQUIRED layout_${size})
endforeach()
