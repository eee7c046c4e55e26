# Reads a MoneyData.json that a run left behind and fails unless its money is MONEY.
# cmake -DFILE=<path> -DMONEY=<amount> -P check_money.cmake
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} was not written")
endif()
file(READ "${FILE}" text)
string(JSON money ERROR_VARIABLE error GET "${text}" money)
if(error)
  message(FATAL_ERROR "${FILE}: no money field (${error}): ${text}")
endif()
if(NOT money EQUAL MONEY)
  message(FATAL_ERROR "${FILE}: money is ${money}, expected ${MONEY}")
endif()
message(STATUS "${FILE}: money ${money}")
