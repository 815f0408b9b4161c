# Runs svscript on SCRIPT with ARGS (a list; "one two three" when not given) and checks its exit
# code (RC), its output and error output together against PATTERN and, when given, its error
# output alone against ERRPATTERN.
if(NOT DEFINED ARGS)
  set(ARGS one two three)
endif()
execute_process(COMMAND ${SVSCRIPT} ${SCRIPT} ${ARGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
set(all "${out}${err}")
if(NOT "${rc}" STREQUAL "${RC}")
  message(FATAL_ERROR "exit code ${rc}, expected ${RC}; output:\n${all}")
endif()
if(NOT "${all}" MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match '${PATTERN}':\n${all}")
endif()
if(DEFINED ERRPATTERN AND NOT "${err}" MATCHES "${ERRPATTERN}")
  message(FATAL_ERROR "error output does not match '${ERRPATTERN}':\n${err}")
endif()
