# Helpers shared by every folder: our own targets build with every warning on, and with warnings as errors
# where MAIVOR_WERROR is set (the presets and CI), so a plain build with another compiler still builds.
function(maivor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(MAIVOR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# maivor_library(NAME SOURCES ... DEPS ... PRIVATE_DEPS ...): one static library per layer folder. DEPS are
# the layers its headers build on; PRIVATE_DEPS what only its sources use (SDL, nettle, SQLite, curl,
# httplib), so that a header above it that reaches for one of those fails to compile.
function(maivor_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    maivor_warnings(${name})
endfunction()

# maivor_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, registered with CTest.
function(maivor_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        MAIVOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        MAIVOR_REFERENCE_DIR="${MAIVOR_REFERENCE_DIR}")
    maivor_warnings(${name})
    # Each test is labelled with its program, so a preset can run one program's tests (ctest -L NAME).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "MAIVOR_TEST=1" LABELS ${name})
endfunction()

# Sources of a folder: every .cpp in it (and below it with RECURSE), so adding a file needs no list edit.
function(maivor_sources out)
    cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    else()
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()
