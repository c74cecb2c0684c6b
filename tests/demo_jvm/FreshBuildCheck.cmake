# Configures the source tree afresh and asks the build tool what building game-client alone runs
# from there: the main job's first command on a new clone builds only that target, so the jar the host
# starts its Java part from and the application package it unpacks must be among its prerequisites,
# at the very paths the host is compiled with.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch dir> -DGENERATOR=Ninja -DMAKE_PROGRAM=<ninja> -P FreshBuildCheck.cmake
foreach(v SOURCE_DIR WORK_DIR GENERATOR MAKE_PROGRAM)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
          "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a fresh configure failed:\n${out}")
endif()
execute_process(COMMAND "${MAKE_PROGRAM}" -C "${WORK_DIR}" -t commands game-client
  RESULT_VARIABLE rc OUTPUT_VARIABLE commands ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no build commands for game-client:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

string(REPLACE "\n" ";" lines "${commands}")
set(failed FALSE)
foreach(define GAME_JAR_PATH GAME_PACKAGE_PATH)
  # The compile lines carry the path as -D<name>=\"<path>\".
  if(NOT commands MATCHES "-D${define}=\\\\\"([^\\\"]+)\\\\\"")
    message(SEND_ERROR "game-client is not compiled with ${define}")
    set(failed TRUE)
    continue()
  endif()
  set(path "${CMAKE_MATCH_1}")
  # Some command other than a compile writes that file.
  set(made FALSE)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${path}" at)
    if(at GREATER -1 AND NOT line MATCHES "-DGAME_")
      set(made TRUE)
    endif()
  endforeach()
  if(NOT made)
    message(SEND_ERROR "building game-client alone does not make ${path} (${define})")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "game-client's commands from a fresh build directory:\n${commands}")
endif()
message(STATUS "building game-client alone makes the jar and the application package")
