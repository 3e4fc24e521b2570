#include "update/CurlLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <mutex>

#ifndef MIREL_CURL_LIBRARY
#error "MIREL_CURL_LIBRARY names the libcurl to load (set by the build)"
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

std::optional<CurlLibrary> LoadCurlLibrary(const char* name) {
    void* library = name ? OpenLibrary(name) : nullptr;
    if (!library) return std::nullopt;
    CurlLibrary f;
    if (!Find(library, "curl_global_init", f.globalInit) ||
        !Find(library, "curl_easy_init", f.easyInit) ||
        !Find(library, "curl_easy_setopt", f.easySetopt) ||
        !Find(library, "curl_easy_perform", f.easyPerform) ||
        !Find(library, "curl_easy_getinfo", f.easyGetinfo) ||
        !Find(library, "curl_easy_cleanup", f.easyCleanup))
        return std::nullopt;  // not libcurl: it stays mapped, unused, like a loaded one
    return f;
}

const CurlLibrary* Curl() {
    static std::once_flag once;
    static std::optional<CurlLibrary> loaded;
    std::call_once(once, [] {
        loaded = LoadCurlLibrary(CurlLibraryName());
        if (loaded && loaded->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) loaded.reset();
    });
    return loaded ? &*loaded : nullptr;
}
