# One short fuzz run for ctest, from the seeds alone: the scratch corpus is
# emptied first, so every run takes about as long and the seeds in the
# repository are only read.
#   cmake -DFUZZER=... -DSEEDS=... -DSCRATCH=... -DARTIFACTS=... -DSECONDS=... -P run_short.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}" "${ARTIFACTS}")
get_filename_component(name "${SEEDS}" NAME)
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
          -artifact_prefix=${ARTIFACTS}/${name}- "${SCRATCH}" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the crashing input is in ${ARTIFACTS}")
endif()
