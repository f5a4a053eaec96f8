// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The coroutine names the lesson uses, from <coroutine> where the standard library has it
// (GCC 12, clang 14 with libstdc++ 12 or libc++ 14) and from <experimental/coroutine>
// where it has only that (emscripten 3.1.6's libc++). The compilers find the promise of
// either through these names alike.

#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace coro
#else
#include <experimental/coroutine>
namespace coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace coro
#endif
