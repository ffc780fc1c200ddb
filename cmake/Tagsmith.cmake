# Warnings stop the build where developers and CI build (scripts/common.sh,
# so scripts/run-tests, turns this on); a packager's plain configure, perhaps
# with a compiler that warns about more, still builds.
option(TAGSMITH_WERROR "Treat compiler warnings as errors" OFF)
set(TAGSMITH_WARNINGS -Wall -Wextra)
# The checked build (clang) warns about things gcc does not: it reports them
# without stopping, and the normal build stays the gate for warnings.
if(TAGSMITH_WERROR AND NOT (TAGSMITH_SANITIZE OR TAGSMITH_FUZZ))
  list(APPEND TAGSMITH_WARNINGS -Werror)
endif()

# tagsmith_library(folder SEES lower folders... LINKS libraries...): a static
# library of every .cpp and .h in the folder (new files are picked up without
# editing this file). Its include folder holds only the folder itself and the
# lower folders it sees, so an include of a higher layer does not compile.
function(tagsmith_library folder)
  cmake_parse_arguments(arg "" "" "SEES;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(tagsmith_${folder} STATIC ${sources})
  set(view ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${view})
  foreach(seen ${folder} ${arg_SEES})
    if(NOT EXISTS ${view}/${seen})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${seen} ${view}/${seen} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(tagsmith_${folder} PUBLIC ${view})
  target_link_libraries(tagsmith_${folder} PUBLIC ${arg_LINKS})
  target_compile_options(tagsmith_${folder} PRIVATE ${TAGSMITH_WARNINGS})
endfunction()

# tagsmith_tests(folder): every tests/<folder>/test_*.cpp becomes one QtTest
# executable and one CTest test, run offscreen in its own temporary folders
# (see tests/support/test_environment.h).
function(tagsmith_tests folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(test_source ${tests})
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE tagsmith_test_support tagsmith_resources Qt6::Test)
    target_compile_options(${target} PRIVATE ${TAGSMITH_WARNINGS})
    target_compile_definitions(${target} PRIVATE TAGSMITH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 120)
  endforeach()
endfunction()
