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
