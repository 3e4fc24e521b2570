// libcurl, loaded at the first fetch instead of with the program: a start that fetches nothing
// does not map and link it and the TLS, LDAP and Kerberos libraries it brings (about thirty
// shared objects, some 3 % of the start's CPU).
//
// Contract: Curl() loads the library once per process (from any thread; the first caller
// loads, the others wait), runs curl_global_init, and returns the functions the HTTP client
// calls; every later call returns the same table. Null, now and on every later call, when the
// library or one of its functions is missing or the initialisation fails: then every fetch fails,
// and the reason is written once to the standard error (the fetch's own failure does not carry
// it). The library stays loaded to the end of the process.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* handle) = nullptr;
    CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* handle) = nullptr;
};

// The name the program loads libcurl by (its run-time name on this system).
const char* CurlLibraryName();

// Loads the named library and looks up the functions, initialising nothing; nothing when the
// library or one of the functions is missing, and then why in *why (the loader's message, or
// the function that is missing), when given. What Curl() does once, apart for tests.
std::optional<CurlLibrary> LoadCurlLibrary(const char* name, std::string* why = nullptr);

const CurlLibrary* Curl();
