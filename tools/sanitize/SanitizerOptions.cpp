// Linked into every program of the sanitizer build. The runtimes read these
// at start, so they hold for programs that tests start with an environment of
// their own (mirelo, the pad, a program started for a session user) as much
// as for the tests themselves. A variable in the environment (ASAN_OPTIONS,
// UBSAN_OPTIONS, LSAN_OPTIONS) still overrides one setting at a time.

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "halt_on_error=1:check_initialization_order=1";
}

// The build also stops at the first report (-fno-sanitize-recover), so a
// report fails the test even where these options do not arrive.
__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "suppressions=" QUORVIX_LSAN_SUPPRESSIONS;
}
}
