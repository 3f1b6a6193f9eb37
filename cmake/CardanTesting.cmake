# One line per test: cardan_add_test(NAME SOURCES a.cpp b.cpp LIBS lib LABEL core)
# Labels: core (no windows), catalogue (database), gui (Qt Test on a real display),
# image (rendered pictures compared with baselines), document (reports converted by
# LibreOffice). `ctest -L core` runs the fast suite.
function(cardan_add_test name)
    cmake_parse_arguments(T "QT" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(T_QT)
        target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}")
endfunction()

# The throwaway PostgreSQL server of the catalogue tests: started once for the run by the
# fixture's set-up test and stopped by its clean-up; tests on it declare the fixture.
set(CARDAN_SERVER_SCRIPT ${PROJECT_SOURCE_DIR}/tests/catalogue/catalogue_server.sh)
set(CARDAN_SERVER_RUN ${PROJECT_BINARY_DIR}/catalogue_server)
function(cardan_add_test_server)
    add_test(NAME catalogue_server_start
        COMMAND bash ${CARDAN_SERVER_SCRIPT} start ${CARDAN_SERVER_RUN} fast)
    set_tests_properties(catalogue_server_start PROPERTIES
        FIXTURES_SETUP catalogue_server LABELS catalogue)
    add_test(NAME catalogue_server_stop
        COMMAND bash ${CARDAN_SERVER_SCRIPT} stop ${CARDAN_SERVER_RUN})
    set_tests_properties(catalogue_server_stop PROPERTIES
        FIXTURES_CLEANUP catalogue_server LABELS catalogue)
endfunction()

# cardan_add_server_test(NAME TARGET FILTER): runs a GoogleTest program against the test
# server, its cases chosen by FILTER ("" for all). Skipped (77) only where the server
# binaries are missing and CI is not set.
function(cardan_add_server_test name target filter)
    set(arguments)
    if(filter)
        set(arguments --gtest_filter=${filter})
    endif()
    add_test(NAME ${name}
        COMMAND bash ${CARDAN_SERVER_SCRIPT} run ${CARDAN_SERVER_RUN}
            $<TARGET_FILE:${target}> ${arguments})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED catalogue_server SKIP_RETURN_CODE 77 LABELS catalogue)
endfunction()
