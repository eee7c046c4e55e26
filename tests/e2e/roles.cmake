# Roles and teams through the real program on the virtual clock, each run on a fresh per-user folder
# seeded by focus_check.sh, whose save files are checked afterwards: the roster (a save that lacks
# the table's last role), an upgrade with exactly enough money and one with one money short, the
# team panel taken to the battle, and rows tapped after scrolling the list to them. The pictures stay in screenshots/roles and are checked loosely.
set(roles_shots ${shots}/roles)
file(MAKE_DIRECTORY ${roles_shots})
set(roles_money_600 [[{"money":600,"moneyClickEarnings":60,"moneyEarnings":60,"focus":10000,"focusEarnings":1,"key":1}]])
set(roles_money_599 [[{"money":599,"moneyClickEarnings":60,"moneyEarnings":60,"focus":10000,"focusEarnings":1,"key":1}]])
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/roles_five_roles.json roles_five_roles)
string(STRIP "${roles_five_roles}" roles_five_roles)

function(roles_script name)
  add_test(NAME script_${name}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/focus_check.sh $<TARGET_FILE:grove> ${CMAKE_CURRENT_SOURCE_DIR}/${name}.script
            ${CMAKE_CURRENT_BINARY_DIR}/user-${name} ${ARGN}
    WORKING_DIRECTORY ${roles_shots})
  set_tests_properties(script_${name} PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 180 FIXTURES_SETUP ${name})
endfunction()
# Checks that the file `file` left by the run `name` contains `expect`; `what` names the check.
function(roles_saved name what file expect)
  add_test(NAME script_${name}_${what}
    COMMAND ${CMAKE_COMMAND} -DFILE=${CMAKE_CURRENT_BINARY_DIR}/user-${name}/${file} "-DEXPECT=${expect}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/expect_in_file.cmake)
  set_tests_properties(script_${name}_${what} PROPERTIES FIXTURES_REQUIRED ${name})
endfunction()

roles_script(roles_roster seed RoleDataList.json "${roles_five_roles}")
# The sixth role was appended at start-up; the seeded level survived.
roles_saved(roles_roster appended RoleDataList.json [["prefab":"FlameSage"]])
roles_saved(roles_roster kept RoleDataList.json [["nowLevel":7,"nowAtk":44]])
roles_script(roles_upgrade seed MoneyData.json "${roles_money_600}"
             expect MoneyData.json money 0 expect RoleDataList.json nowLevel 2 expect RoleDataList.json nowExp 800)
roles_script(roles_upgrade_short seed MoneyData.json "${roles_money_599}"
             expect MoneyData.json money 599 expect RoleDataList.json nowLevel 1)
roles_script(roles_team seed TeamDataList.json [=[[{"id":0},{"id":1},{"id":2},{"id":3}]]=])
roles_saved(roles_team saved TeamDataList.json [=[[{"id":1},{"id":2},{"id":3}]]=])
roles_saved(roles_team handed_over grove.log "a team of 3 enters the battle")
# Rows out of the list's view are scrolled to before they are tapped.
roles_script(roles_team_scroll)
roles_saved(roles_team_scroll saved TeamDataList.json [=[[{"id":3},{"id":5},{"id":0}]]=])

add_test(NAME script_roles_roster_picture COMMAND screenshot_check --roster ${roles_shots}/roster.png)
set_tests_properties(script_roles_roster_picture PROPERTIES FIXTURES_REQUIRED roles_roster)
add_test(NAME script_roles_upgrade_picture COMMAND screenshot_check --upgrade ${roles_shots}/upgrade.png)
set_tests_properties(script_roles_upgrade_picture PROPERTIES FIXTURES_REQUIRED roles_upgrade)
add_test(NAME script_roles_team_picture COMMAND screenshot_check --team ${roles_shots}/team.png)
set_tests_properties(script_roles_team_picture PROPERTIES FIXTURES_REQUIRED roles_team)
