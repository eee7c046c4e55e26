# The program as installed: its command line, and the Debian package built, listed, unpacked and run.
add_test(NAME command_line
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/command_line.sh $<TARGET_FILE:grove> ${PROJECT_SOURCE_DIR}/README.md
          ${CMAKE_CURRENT_BINARY_DIR}/command-line)
