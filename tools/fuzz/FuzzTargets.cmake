# quorvix_add_fuzz_seed_test(NAME name FUZZER file.cpp CORPUS folder)
# Builds a fuzz target with AddressSanitizer and UBSan into a plain program
# that runs it over the seed corpus, so CTest checks every parser of outside
# bytes for memory faults without a sanitizer build. tools/fuzz/run-fuzzers.sh
# builds the same targets with libFuzzer for real fuzzing.
include_guard(GLOBAL)
function(quorvix_add_fuzz_seed_test)
  cmake_parse_arguments(F "" "NAME;FUZZER;CORPUS" "" ${ARGN})
  set(QUORVIX_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tools/fuzz)
  file(GLOB QUORVIX_FUZZ_INK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/core/ink/*.cpp ${CMAKE_SOURCE_DIR}/core/text/*.cpp ${CMAKE_SOURCE_DIR}/core/digest/*.cpp)
  set(QUORVIX_FUZZ_SOURCES
    ${QUORVIX_FUZZ_INK_SOURCES}
    ${CMAKE_SOURCE_DIR}/signing/Base64.cpp
    ${CMAKE_SOURCE_DIR}/signing/BlowFish.cpp
    ${CMAKE_SOURCE_DIR}/signing/SignatureKey.cpp
    ${CMAKE_SOURCE_DIR}/signing/SignatureTag.cpp
    ${CMAKE_SOURCE_DIR}/signing/SignatureRecord.cpp
    ${CMAKE_SOURCE_DIR}/signing/InkStrokeReader.cpp
    ${CMAKE_SOURCE_DIR}/core/file/FileBytes.cpp
    ${CMAKE_SOURCE_DIR}/tools/keygen/KeyFileMaker.cpp)
  add_executable(${F_NAME} ${QUORVIX_FUZZ_DIR}/${F_FUZZER} ${QUORVIX_FUZZ_DIR}/seed_runner.cpp ${QUORVIX_FUZZ_SOURCES})
  target_include_directories(${F_NAME} PRIVATE
    ${CMAKE_SOURCE_DIR}/core/ink ${CMAKE_SOURCE_DIR}/core/file ${CMAKE_SOURCE_DIR}/core/text ${CMAKE_SOURCE_DIR}/core/digest ${CMAKE_SOURCE_DIR}/signing ${CMAKE_SOURCE_DIR}/signing/include ${CMAKE_SOURCE_DIR}/tools/keygen
    ${CMAKE_SOURCE_DIR}/platform/pdfkit/include)
  target_compile_options(${F_NAME} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=address,undefined)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${QUORVIX_FUZZ_DIR}/corpus/${F_CORPUS})
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 300)
endfunction()
