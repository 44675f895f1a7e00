# AddressSanitizer and UndefinedBehaviorSanitizer build (-DQUILLPLOT_SANITIZE=ON):
# every target is compiled and linked with both, and any report fails the run.
# Without a chosen build type the build is tuned for a quick full build: -O1
# (ASan's advice for readable reports at tolerable speed), line tables only
# (-g1, enough for symbolized stack traces), and assertions left on.
option(QUILLPLOT_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(QUILLPLOT_SANITIZE)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Sanitize)
  endif()
  set(CMAKE_C_FLAGS_SANITIZE "-O1 -g1")
  set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1")
  # Timings under the sanitizers say nothing about the program's speed.
  set(QUILLPLOT_BUILD_BENCH OFF)

  set(QP_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  add_compile_options(${QP_SANITIZER_FLAGS})
  add_link_options(${QP_SANITIZER_FLAGS})

  # The run-time options every test gets, whether ctest is started by the test
  # script or by hand: the sanitizers' report ends the process with a failure,
  # and leaks are reported except those the suppressions file puts down to
  # the system libraries.
  set(QP_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp)
  set(QP_ASAN_OPTIONS "detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0")
  set(QP_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1")
  set(QP_LSAN_OPTIONS "suppressions=${QP_LSAN_SUPPRESSIONS}:print_suppressions=0")
endif()

# qp_sanitizer_environment(): the tests, including those gtest discovers when
# ctest runs, inherit the options from ctest itself, which reads this script
# before any test of the tree.
function(qp_sanitizer_environment)
  if(NOT QUILLPLOT_SANITIZE)
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
  file(WRITE ${script}
    "set(ENV{ASAN_OPTIONS} \"${QP_ASAN_OPTIONS}\")\n"
    "set(ENV{UBSAN_OPTIONS} \"${QP_UBSAN_OPTIONS}\")\n"
    "set(ENV{LSAN_OPTIONS} \"${QP_LSAN_OPTIONS}\")\n")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
