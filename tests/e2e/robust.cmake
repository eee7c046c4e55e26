# The program kept whole on odd inputs and surroundings: bad command lines and scripts, damaged
# assets, teardown on quit, the focus countdown's timing. Included from CMakeLists.txt beside it.

# The second session of a process counts from its press like the first.
focus_script(focus_second_session
             seed FocusTimeData.json [[{"focusTime":60,"restTime":60,"autoFocus":false,"playBGM":true,"isPrivacy":true}]]
             expect MoneyData.json focus 10120)
