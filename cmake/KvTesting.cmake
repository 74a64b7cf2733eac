# kv_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable per library. The shared main (platform/testing)
# gives every test process a fresh settings folder and the offscreen platform.
find_library(KV_PRINTING_RUNTIME NAMES libcups.so.2 cups)
function(kv_add_test name)
  if(NOT KURVATA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The shared main first: what it needs of the platform layer comes with
  # the libraries after it, so none is named twice.
  target_link_libraries(${name} PRIVATE kv_test_main ${T_LIBS} GTest::gtest GTest::gmock)
  # The print plugin loads the printing system's library at run time, which
  # puts its thread-local data in dynamic storage that this toolchain's leak
  # checker misreads at exit (it crashes). Loaded from the start, the data is
  # static.
  if(KURVATA_SANITIZE AND KV_PRINTING_RUNTIME)
    target_link_libraries(${name} PRIVATE "-Wl,--no-as-needed" ${KV_PRINTING_RUNTIME} "-Wl,--as-needed")
  endif()
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/ubsan.supp")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# kv_add_fuzzer(<name> SOURCE <file> LIBS ...): a libFuzzer target, built
# with KURVATA_FUZZ (clang). The compiler and the file readers have them, in
# platform/fuzz, shell/fuzz, interp/fuzz and items/fuzz:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKURVATA_SANITIZE=ON \
#     -DKURVATA_FUZZ=ON -DKURVATA_TESTS=OFF
#   cmake --build build-fuzz --target bmp_fuzzer
#   LSAN_OPTIONS=suppressions=cmake/lsan.supp QT_QPA_PLATFORM=offscreen \
#     build-fuzz/platform/bmp_fuzzer -max_total_time=600 -timeout=1 corpus-bmp/
# (the suppressions name the system libraries' leaks at exit, as in the tests).
function(kv_add_fuzzer name)
  cmake_parse_arguments(F "" "SOURCE" "LIBS" ${ARGN})
  # Known to the layering check even when not built.
  set_property(GLOBAL APPEND PROPERTY KV_FUZZERS "${name}|${F_SOURCE}|${F_LIBS}")
  if(NOT KURVATA_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
