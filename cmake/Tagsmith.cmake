# tagsmith_library(folder deps...): a static library of every .cpp and .h in
# the folder (new files are picked up without editing this file).
function(tagsmith_library folder)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(tagsmith_${folder} STATIC ${sources})
  target_include_directories(tagsmith_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tagsmith_${folder} PUBLIC ${ARGN})
  target_compile_options(tagsmith_${folder} PRIVATE -Wall -Wextra)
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
    target_link_libraries(${target} PRIVATE tagsmith_test_support tagsmith_all tagsmith_resources Qt6::Test)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 120)
  endforeach()
endfunction()
