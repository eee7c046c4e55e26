# Fails unless the keys a run left behind are KEY: MoneyData.json holds them, or, never written, the
# run paid nothing and a first start's single key stands (KEY 1).
# cmake -DFILE=<path> -DKEY=<keys> -P battle_check_key.cmake
if(NOT EXISTS "${FILE}")
  if(KEY EQUAL 1)
    message(STATUS "${FILE} was never written: no key paid")
    return()
  endif()
  message(FATAL_ERROR "${FILE} was not written")
endif()
file(READ "${FILE}" text)
string(JSON key ERROR_VARIABLE error GET "${text}" key)
if(error)
  message(FATAL_ERROR "${FILE}: no key field (${error}): ${text}")
endif()
if(NOT key EQUAL KEY)
  message(FATAL_ERROR "${FILE}: ${key} keys, expected ${KEY}")
endif()
message(STATUS "${FILE}: ${key} keys")
