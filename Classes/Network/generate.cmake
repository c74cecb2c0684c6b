# Each feature's handler base (AppClientX.h) and sender base (AppServerX.h) are declared from the
# member definitions of AppClientX.cpp and AppServerX.cpp, into generated/Network/ on the library's
# include path. The script rewrites a header only when its text changes, and Ninja then skips what
# includes it: an edit inside a body recompiles that one file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_feature_headers_script ${PROJECT_SOURCE_DIR}/scripts/feature-headers.py)
file(GLOB _feature_handler_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/AppClient?*.cpp)
# The session's own file: ClientSession.h declares it.
list(REMOVE_ITEM _feature_handler_srcs ${CMAKE_CURRENT_LIST_DIR}/AppClientSession.cpp)
file(GLOB _feature_sender_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/AppServer?*.cpp)
set(_feature_headers)
foreach(kind responses requests)
  if(kind STREQUAL responses)
    set(_srcs ${_feature_handler_srcs})
  else()
    set(_srcs ${_feature_sender_srcs})
  endif()
  foreach(src IN LISTS _srcs)
    get_filename_component(_stem ${src} NAME_WE)
    set(_header ${CMAKE_CURRENT_BINARY_DIR}/generated/Network/${_stem}.h)
    add_custom_command(OUTPUT ${_header}
      COMMAND Python3::Interpreter ${_feature_headers_script} --kind ${kind} ${src} ${_header}
      DEPENDS ${src} ${_feature_headers_script}
      COMMENT "Declaring Network/${_stem}.h"
      VERBATIM)
    list(APPEND _feature_headers ${_header})
  endforeach()
endforeach()
# Every target that includes them (tests, host, tools) links the library and so waits for this one.
add_custom_target(feature_headers DEPENDS ${_feature_headers})
add_dependencies(classes feature_headers)
