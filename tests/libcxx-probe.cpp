// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Compiles only where clang finds libc++'s headers.
#include <string>
#ifndef _LIBCPP_VERSION
#error "not libc++"
#endif
