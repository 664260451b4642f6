#pragma once

// Private to data/firebird: the Firebird client library, loaded at run time on first use rather
// than linked, so that the program starts, and says what is missing, on a machine without it.

#include <firebird/Interface.h>

namespace db::detail {

// The client's master interface. The library is loaded by the first call and stays loaded until
// the process ends (the client keeps threads and caches that must not be unmapped). Throws
// FirebirdError naming the library and what to install when it cannot be loaded.
Firebird::IMaster* ClientMaster();

}  // namespace db::detail
