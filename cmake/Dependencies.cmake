# Outside libraries, all from Debian packages (scripts/install-deps.sh).
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)

set(KESTREL_ENGINE_DEPS)
set(KESTREL_DEPS OpenSSL::SSL OpenSSL::Crypto SQLite::SQLite3)
