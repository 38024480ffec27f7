# Runs lupdate for the overprint_lupdate target with a time limit, so that the target ends with
# a reason instead of hanging. Qt 6.4's lupdate never returns from a file with a
# QCoreApplication::translate() call whose count argument holds a number, a comma or an
# operator inside parentheses (count.value(0), qMax(n, 1), int(n - 1)); it takes a few tenths
# of a second otherwise. tst_desktop's TranslationsTest names such calls.
#   cmake -DLUPDATE=... -DARGUMENTS=a|b|c [-DTIMEOUT=seconds] -P RunLupdate.cmake
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
if(NOT TIMEOUT)
    set(TIMEOUT 120)
endif()
execute_process(COMMAND "${LUPDATE}" ${arguments} TIMEOUT ${TIMEOUT} RESULT_VARIABLE result)
if(result MATCHES "timeout")
    message(FATAL_ERROR
        "lupdate did not finish within ${TIMEOUT} s. Qt 6.4's lupdate loops forever on a "
        "QCoreApplication::translate() call whose count holds a number, comma or operator in "
        "parentheses; put the count in a variable first. "
        "`build/bin/tst_desktop -class TranslationsTest` names the call.")
elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${result}")
endif()
