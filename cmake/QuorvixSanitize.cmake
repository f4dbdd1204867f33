# The sanitizer build (-DQUORVIX_SANITIZE=ON): AddressSanitizer, LeakSanitizer
# and UBSan everywhere, and any report ends the program with a failure.
# tools/sanitize.sh builds it in build-asan and runs every test there.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

add_library(quorvix_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/tools/sanitize/SanitizerOptions.cpp)
set_target_properties(quorvix_sanitizer_options PROPERTIES AUTOMOC OFF)
target_compile_definitions(quorvix_sanitizer_options PRIVATE
  QUORVIX_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/tools/sanitize/lsan.supp")

# Gives every program in this folder and below the runtimes' settings.
# Call it once every target exists.
function(quorvix_add_sanitizer_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:quorvix_sanitizer_options>)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    quorvix_add_sanitizer_options(${child})
  endforeach()
endfunction()
