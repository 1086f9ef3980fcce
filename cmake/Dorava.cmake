# Helpers shared by every folder of the project.

set(DORAVA_WARNING_FLAGS -Wall -Wextra)
if(DORAVA_WERROR)
    list(APPEND DORAVA_WARNING_FLAGS -Werror)
endif()

if(DORAVA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(dorava_target_defaults target)
    target_compile_options(${target} PRIVATE ${DORAVA_WARNING_FLAGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE QT_USE_QSTRINGBUILDER)
endfunction()

# dorava_core_module(NAME SOURCES ... [DEPS ...])
# A static library of the QtCore-only core. It becomes part of `dorava_core`.
function(dorava_core_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_library(dorava_${name} STATIC ${M_SOURCES})
    dorava_target_defaults(dorava_${name})
    target_link_libraries(dorava_${name} PUBLIC Qt6::Core ${M_DEPS})
    target_link_libraries(dorava_core INTERFACE dorava_${name})
endfunction()

# dorava_widgets_module(NAME SOURCES ... [DEPS ...])
# A static library of windows and controls. It becomes part of `dorava_widgets`.
function(dorava_widgets_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_library(dorava_${name} STATIC ${M_SOURCES})
    dorava_target_defaults(dorava_${name})
    target_link_libraries(dorava_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${M_DEPS})
    target_link_libraries(dorava_widgets INTERFACE dorava_${name})
endfunction()

# dorava_add_test(NAME SOURCES ... [LIBS ...] [TIMEOUT s] [WEB])
# One QtTest program, run headless by ctest. WEB: it shows web pages.
function(dorava_add_test name)
    cmake_parse_arguments(T "WEB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    dorava_target_defaults(${name})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    # Screenshots go into the build tree even when the test is started by hand.
    target_compile_definitions(${name} PRIVATE DORAVA_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QT_QUICK_BACKEND=software;DORAVA_SOURCE_DIR=${PROJECT_SOURCE_DIR};DORAVA_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(T_WEB AND DORAVA_SANITIZE)
        # Chromium, inside QtWebEngine, deletes some of its objects through a base class of
        # another size when a page goes; AddressSanitizer would stop the test there. The check
        # stays on in every test without web pages.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
    endif()
endfunction()

# dorava_add_bench(NAME SOURCES ... [LIBS ...])
# A benchmark program; never run by ctest. It prints `RESULT name=value ...` as its last line.
function(dorava_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    dorava_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

function(dorava_add_format_target)
    find_program(CLANG_FORMAT_EXE NAMES clang-format clang-format-14)
    if(CLANG_FORMAT_EXE)
        add_custom_target(format
            COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT_EXE} -DROOT=${PROJECT_SOURCE_DIR}
                    -P ${PROJECT_SOURCE_DIR}/cmake/format.cmake
            COMMENT "clang-format on the project's sources")
        add_custom_target(format-check
            COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT_EXE} -DROOT=${PROJECT_SOURCE_DIR} -DCHECK=ON
                    -P ${PROJECT_SOURCE_DIR}/cmake/format.cmake
            COMMENT "Checks that the sources follow .clang-format")
    endif()
endfunction()

# dorava_add_fuzzer(NAME SOURCES ... [LIBS ...] CORPUS dir)
# SOURCES define LLVMFuzzerTestOneInput. With -DDORAVA_FUZZ=ON and clang as the compiler, NAME
# becomes a libFuzzer program and everything it links is instrumented; scripts/fuzz.sh builds and
# runs them all.
# In every build, NAME-replay is a ctest test that feeds each file of CORPUS (the kept crash and
# seed inputs) through the same entry point, so a fixed crash stays fixed.
option(DORAVA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(_dorava_fuzz_ok FALSE)
if(DORAVA_FUZZ)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(_dorava_fuzz_ok TRUE)
    else()
        message(STATUS "Fuzz targets skipped: libFuzzer needs clang (configure with CXX=clang++)")
    endif()
endif()
if(_dorava_fuzz_ok)
    # Every library of the fuzz build carries the coverage counters and the sanitizers, not only
    # the fuzz programs: the fuzzer can only explore code whose edges it sees. The programs add
    # libFuzzer's main at link time.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
function(dorava_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(_dorava_fuzz_ok)
        add_executable(${name} ${F_SOURCES})
        dorava_target_defaults(${name})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE ${F_LIBS})
        set_property(GLOBAL APPEND PROPERTY DORAVA_FUZZERS "${name} $<TARGET_FILE:${name}> ${F_CORPUS}")
    endif()
    if(DORAVA_BUILD_TESTS)
        add_executable(${name}-replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
        dorava_target_defaults(${name}-replay)
        target_link_libraries(${name}-replay PRIVATE ${F_LIBS})
        add_test(NAME ${name}-replay COMMAND ${name}-replay ${F_CORPUS})
        set_tests_properties(${name}-replay PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()

# Writes build-dir/fuzzers.txt, one line "NAME PROGRAM CORPUS" per fuzz program, for
# scripts/fuzz.sh. Called once at the end of the top-level CMakeLists.txt.
function(dorava_write_fuzzer_list)
    if(_dorava_fuzz_ok)
        get_property(entries GLOBAL PROPERTY DORAVA_FUZZERS)
        list(JOIN entries "\n" text)
        file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
    endif()
endfunction()

# The QtCore-only libraries (every dorava_core_module, the features' controllers among them) must
# not reach a widget or GUI library through anything they link: their tests run without a
# display, and a window's class slipping into a controller would show up here at configure time.
function(_dorava_links_gui target out visited)
    set(found "")
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
        # "::@(...)" marks a link added from another folder; the name follows it.
        if(NOT lib OR lib MATCHES "-NOTFOUND$" OR lib MATCHES "^\\$<" OR lib MATCHES "^::@")
            continue()
        endif()
        if(lib MATCHES "^Qt6::(Gui|Widgets|WebEngineWidgets|SvgWidgets|PrintSupport)$")
            set(found "${lib}")
            break()
        endif()
        if(TARGET ${lib} AND lib MATCHES "^dorava_" AND NOT lib IN_LIST ${visited})
            list(APPEND ${visited} ${lib})
            _dorava_links_gui(${lib} sub ${visited})
            if(sub)
                set(found "${lib} -> ${sub}")
                break()
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
    set(${visited} "${${visited}}" PARENT_SCOPE)
endfunction()

function(dorava_check_core_modules)
    get_target_property(modules dorava_core INTERFACE_LINK_LIBRARIES)
    foreach(module IN LISTS modules)
        if(module MATCHES "^::@" OR NOT TARGET ${module})
            continue()
        endif()
        set(seen "")
        _dorava_links_gui(${module} gui seen)
        if(gui)
            message(FATAL_ERROR "${module} is QtCore-only but links ${gui}")
        endif()
    endforeach()
endfunction()

# Windows of the features show and forward: the protocol is their controllers' business, so no
# widget library outside ui/ includes a header of remote/.
function(dorava_check_feature_windows)
    get_target_property(modules dorava_widgets INTERFACE_LINK_LIBRARIES)
    foreach(module IN LISTS modules)
        if(module MATCHES "^::@" OR NOT TARGET ${module})
            continue()
        endif()
        get_target_property(dir ${module} SOURCE_DIR)
        if(dir MATCHES "/ui$")
            continue()
        endif()
        get_target_property(sources ${module} SOURCES)
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "\\.(h|cpp)$")
                continue()
            endif()
            if(NOT IS_ABSOLUTE ${source})
                set(source ${dir}/${source})
            endif()
            file(STRINGS ${source} remote REGEX "^#include \"remote/")
            if(remote)
                message(FATAL_ERROR "${source} is window code and includes ${remote}")
            endif()
        endforeach()
    endforeach()
endfunction()
