# One static library per layer folder; sources are every .cpp below it.
set(VEK_WARNINGS -Wall -Wextra)

# DIR names the folder when it differs from the library's name; EXCLUDE
# names subfolders that build libraries of their own.
function(vek_layer name)
  cmake_parse_arguments(L "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${name})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp" "${CMAKE_SOURCE_DIR}/${L_DIR}/*.c")
  foreach(sub ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${L_DIR}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${VEK_WARNINGS})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test program per tests/<layer> folder, registered with CTest.
# DIR and EXCLUDE as for vek_layer, below tests/.
function(vek_tests name)
  cmake_parse_arguments(T "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${name})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  foreach(sub ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${T_DIR}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${VEK_WARNINGS})
  target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  # Tests find their data below the source tree unless VEK_TEST_DATA says otherwise.
  target_compile_definitions(test_${name} PRIVATE VEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} ${VEK_ALLOCATOR} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VEK_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

# A libFuzzer target tests/fuzz/<Source>.cpp with its seed corpus in
# tests/fuzz/corpus/<name>/. With VEK_FUZZ it builds fuzz_<name>, the fuzzer;
# otherwise replay_<name>, which runs the corpus once and is a CTest test.
function(vek_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "DEPS" ${ARGN})
  set(src "${CMAKE_SOURCE_DIR}/tests/fuzz/${F_SOURCE}.cpp")
  if(VEK_FUZZ)
    set(exe fuzz_${name})
    add_executable(${exe} ${src})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  elseif(VEK_TESTS)
    set(exe replay_${name})
    add_executable(${exe} ${src} "${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp")
    add_test(NAME FuzzReplay.${name}
             COMMAND ${exe} "${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name}")
  else()
    return()
  endif()
  target_compile_options(${exe} PRIVATE ${VEK_WARNINGS})
  target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${exe} PRIVATE VEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${exe} PRIVATE ${F_DEPS})
endfunction()
