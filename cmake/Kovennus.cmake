# Hardening for every target of the project, the program and the package alike: what Debian's
# dpkg-buildflags gives its own packages, so that a build made with plain CMake is as hard to
# exploit as a packaged one and lintian finds nothing missing.
#
# Included from the top-level CMakeLists.txt before any target is made. Directory scope reaches
# this project's targets only, not those of a project that takes Kuuvaro in with add_subdirectory.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# PIE for the executables, position-independent static libraries to link into them. Qt built
# with reduced relocations needs -fPIC anyway, and Qt's targets add it.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE kuuvaro_pie_viesti LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "Kääntäjä ei tee PIE-ohjelmia: ${kuuvaro_pie_viesti}")
endif()

add_compile_options(
    -fstack-protector-strong
    -fstack-clash-protection
    -Wformat
    -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE only works with optimisation (glibc warns and does nothing at -O0), and under
# AddressSanitizer it would route the string functions past ASan's own, more thorough checks.
# The sanitizer and fuzzing builds set -fsanitize in CMAKE_CXX_FLAGS or through KUUVARO_FUZZ.
if(NOT KUUVARO_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
