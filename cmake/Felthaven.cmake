# Helpers shared by every directory. A layer is a static library made of every .cpp
# below its directory, so adding a class never means editing a build file.
set(FH_LAYERS "" CACHE INTERNAL "")
set(FH_WARNINGS -Wall -Wextra)

function(fh_add_layer target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC fh_deps)
  target_compile_options(${target} PRIVATE ${FH_WARNINGS})
  set(FH_LAYERS ${FH_LAYERS} ${target} CACHE INTERNAL "")
endfunction()

# fh_add_test(name [JVM] [SERVER] SOURCES a.cpp b.cpp ...)
# One test binary, one CTest entry. Tests link the shared library (one copy of every
# singleton, the same copy the JVM loads). JVM: start the embedded JVM for the binary.
# SERVER: link the in-process test server.
function(fh_add_test name)
  cmake_parse_arguments(T "JVM;SERVER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${FH_WARNINGS})
  target_link_libraries(${name} PRIVATE felthaven fh_deps GTest::gtest GTest::gmock ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
  if(T_SERVER)
    target_link_libraries(${name} PRIVATE testserver)
  endif()
  if(T_JVM)
    target_link_libraries(${name} PRIVATE fh_jvm_harness)
    add_dependencies(${name} fh_java_jar)
  else()
    target_link_libraries(${name} PRIVATE fh_test_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "FELTHAVEN_LIB=$<TARGET_FILE:felthaven>")
endfunction()
