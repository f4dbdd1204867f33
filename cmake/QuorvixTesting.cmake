# quorvix_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest program per unit. Every test runs headless (offscreen Qt), with
# the settings store and the temporary folder redirected by the shared test main.
include(GoogleTest)
find_package(GTest REQUIRED)
# The sanitizer build runs everything several times slower.
if(QUORVIX_SANITIZE)
  set(QUORVIX_TEST_TIMEOUT 900)
else()
  set(QUORVIX_TEST_TIMEOUT 300)
endif()

function(quorvix_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE quorvix_testmain ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${QUORVIX_TEST_TIMEOUT})
endfunction()
