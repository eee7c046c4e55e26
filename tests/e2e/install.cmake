# The program as installed: its command line, and the Debian package built, listed, unpacked and run.
add_test(NAME command_line
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/command_line.sh $<TARGET_FILE:grove> ${PROJECT_SOURCE_DIR}/README.md
          ${CMAKE_CURRENT_BINARY_DIR}/command-line)
# The screenshot the metainfo shows is the packaged program's first screen, kept with the others.
add_test(NAME package_deb
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/package
          ${shots}/${GROVE_SCREENSHOT})
set_tests_properties(package_deb PROPERTIES ENVIRONMENT "${gl_env}" TIMEOUT 120)
