#include "update/CurlLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <mutex>
#include <string>

#ifndef MIREL_CURL_LIBRARY
#error "MIREL_CURL_LIBRARY names the libcurl to load (set by the build)"
#endif

#if defined(__linux__)
// libcurl brings GnuTLS along (through librtmp and libldap, for protocols the HTTP client never
// speaks; its own TLS is OpenSSL's), and GnuTLS's load-time constructor would set up a TLS stack
// that nothing here uses: about 0.9 MB of every process that fetched once. This is GnuTLS's own
// switch for a program (GNUTLS_SKIP_GLOBAL_INIT in its header), exported from the program (see
// CMakeLists.txt): the set-up is left to gnutls_global_init, which whatever uses GnuTLS calls.
extern "C" __attribute__((visibility("default"))) int _gnutls_global_init_skip() {
    return 1;
}
#endif

namespace {

void* OpenLibrary(const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(name));
#else
    // Its symbols stay local: nothing else resolves against them.
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
#endif
}

// Why the last OpenLibrary failed, as the system's loader says it.
std::string LoadError(const char* name) {
#if defined(_WIN32)
    return std::string(name) + ": LoadLibrary failed, error " + std::to_string(GetLastError());
#else
    const char* const error = dlerror();
    return error ? error : std::string(name) + ": cannot be loaded";
#endif
}

void* FindFunction(void* library, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

template <typename F>
bool Find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(FindFunction(library, name));
    return out != nullptr;
}

}  // namespace

const char* CurlLibraryName() {
    return MIREL_CURL_LIBRARY;
}

std::optional<CurlLibrary> LoadCurlLibrary(const char* name, std::string* why) {
    const auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!name) return fail("no library name");
    void* library = OpenLibrary(name);
    if (!library) return fail(LoadError(name));
    CurlLibrary f;
    const char* missing = nullptr;
    const auto find = [&](const char* function, auto& out) {
        if (!missing && !Find(library, function, out)) missing = function;
    };
    find("curl_global_init", f.globalInit);
    find("curl_easy_init", f.easyInit);
    find("curl_easy_setopt", f.easySetopt);
    find("curl_easy_perform", f.easyPerform);
    find("curl_easy_getinfo", f.easyGetinfo);
    find("curl_easy_cleanup", f.easyCleanup);
    // Not libcurl: it stays mapped, unused, like a loaded one.
    if (missing) return fail(std::string(name) + " has no " + missing);
    return f;
}

const CurlLibrary* Curl() {
    static std::once_flag once;
    static std::optional<CurlLibrary> loaded;
    std::call_once(once, [] {
        std::string why;
        loaded = LoadCurlLibrary(CurlLibraryName(), &why);
        if (loaded) {
            const CURLcode rc = loaded->globalInit(CURL_GLOBAL_DEFAULT);
            if (rc != CURLE_OK) {
                loaded.reset();
                why = "curl_global_init failed with code " + std::to_string(rc);
            }
        }
        // A fetch only fails: without this line nobody learns that the library is the cause.
        if (!loaded) std::fprintf(stderr, "mirel: nothing can be fetched: %s\n", why.c_str());
    });
    return loaded ? &*loaded : nullptr;
}
