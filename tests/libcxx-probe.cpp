// SPDX-License-Identifier: MIT
// Compiles only where clang finds libc++'s headers.
#include <string>
#ifndef _LIBCPP_VERSION
#error "not libc++"
#endif
