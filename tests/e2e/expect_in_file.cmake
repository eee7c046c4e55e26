# Fails unless FILE exists and contains the text EXPECT: a save file checked after a scripted run.
# Usage: cmake -DFILE=path -DEXPECT=text -P expect_in_file.cmake
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} was not written")
endif()
file(READ "${FILE}" content)
string(FIND "${content}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FILE} does not contain ${EXPECT}: ${content}")
endif()
message(STATUS "${FILE} contains ${EXPECT}")
