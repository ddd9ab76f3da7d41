// Built into the executables of the sanitizer build only.
//
// The leak check at exit follows __tls_get_addr to find the thread-local
// blocks of libraries loaded at run time. The GL driver's blocks are not
// allocations it knows, and one that happens to start 16 bytes into a page
// is taken for an old C library's layout: the check reads a size from stray
// bytes and crashes while it scans. Without following the call it leaves
// those blocks alone; the game's own thread-local storage is scanned as
// before (and holds no heap memory).
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
