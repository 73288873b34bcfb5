# Runs the layer check over tests/data/layers (layers low/core, low, high) and fails unless it fails
# with exactly the three upward includes of that tree: low including high's headers by a plain and a
# folder-qualified name, and low/core including low, the folder that holds it.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DLAYERS=low/core,low,high -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
set(faults)
if(status EQUAL 0)
  list(APPEND faults "the check passed a tree with upward includes")
endif()
foreach(expected
        "low/lowFile.cpp (layer low) includes \"highOnly.h\", which lives only above it: high/highOnly.h"
        "low/lowFile.cpp (layer low) includes \"sub/nested.h\", which lives only above it: high/sub/nested.h"
        "low/core/coreFile.cpp (layer low/core) includes \"lowOnly.h\", which lives only above it: \
low/lowOnly.h"
        "3 include(s) run up the layers")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND faults "not reported: ${expected}")
  endif()
endforeach()
string(REGEX MATCHALL "includes \"[^\"]*\"" reported "${out}")
list(LENGTH reported count)
if(NOT count EQUAL 3)
  list(APPEND faults "${count} includes reported instead of 3")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
