# Writes app/BuildConfig.h from its template at build time. A configured download location is used as it
# is, together with the configured digest; without one, the settings point at the archive built beside
# Branwick (its file URL and SHA-256). The header is rewritten only when its text changes.
# Arguments: TEMPLATE, OUTPUT, URL, SHA256, ARCHIVE.
if(URL STREQUAL "")
    # A file URL: every byte outside the unreserved set and "/" percent-encoded.
    set(URL "file://")
    string(LENGTH "${ARCHIVE}" length)
    math(EXPR last "${length} - 1")
    foreach(i RANGE ${last})
        string(SUBSTRING "${ARCHIVE}" ${i} 1 c)
        if(c MATCHES "^[A-Za-z0-9/._~-]$")
            string(APPEND URL "${c}")
        else()
            string(HEX "${c}" hex)
            string(TOUPPER "${hex}" hex)
            string(APPEND URL "%${hex}")
        endif()
    endforeach()
    file(SHA256 "${ARCHIVE}" SHA256)
endif()

# Both go into C string literals.
foreach(name URL SHA256)
    string(REPLACE "\\" "\\\\" ${name} "${${name}}")
    string(REPLACE "\"" "\\\"" ${name} "${${name}}")
endforeach()
set(BRANWICK_PLISTER_URL "${URL}")
set(BRANWICK_PLISTER_SHA256 "${SHA256}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
