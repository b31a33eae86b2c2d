# Outside libraries, all from Debian packages (scripts/install-deps.sh).
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
# Bundle manifests: read at every bundle load.
find_package(simdjson REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer)
# The window's X error handler (a window destroyed from outside is a quit, not an exit).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# ALSA's own error printer, quietened while the sound device is looked for.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

# The engine layer: web requests, pictures, archives (and their MD5 names), the desktop window and sound.
set(KESTREL_ENGINE_DEPS CURL::libcurl PNG::PNG ZLIB::ZLIB PkgConfig::LIBZIP simdjson::simdjson PkgConfig::SDL2 PkgConfig::X11 PkgConfig::ALSA fmt::fmt OpenSSL::Crypto)
# The system itself: crypto, the key/value store, the XML time replies.
set(KESTREL_DEPS OpenSSL::SSL OpenSSL::Crypto SQLite::SQLite3 pugixml::pugixml)
# Tests only: GMP is the oracle of the decimal arithmetic's property tests.
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp)
set(KESTREL_TEST_DEPS PkgConfig::GMP)
