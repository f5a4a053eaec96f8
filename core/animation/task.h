// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// A piece of a run that can be suspended: a run handler, a walk, a step pause. It starts
// when it is awaited (or, for a run handler, started), runs on the one thread until it
// suspends or ends, and when it ends its awaiter goes on. Suspended, it waits for the
// runtime to resume it from the front end's event loop; destroyed while suspended, it
// takes the pieces it awaits with it and writes nothing.

#include "scene/coroutine.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace animation {

template <class T> class Task;

namespace detail {

// A resume through a call of its own: LLVM 14 turns a resume right before a suspension into
// a tail call, which WebAssembly without the tail-call feature cannot make.
[[gnu::noinline]] inline void resumeAwaiter(coro::coroutine_handle<> awaiter) { awaiter.resume(); }

struct PromiseBase {
    // The awaiter to go on with, once it has suspended for this task.
    coro::coroutine_handle<> continuation;

    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Stays suspended at its end, so that only its owner destroys it. The awaiter is resumed
    // from here, on the same stack: the chain of awaiters is a few deep and no longer, and
    // WebAssembly without tail calls has no symmetric transfer.
    struct Final {
        bool await_ready() noexcept { return false; }
        template <class P> void await_suspend(coro::coroutine_handle<P> self) noexcept
        {
            // `self` may be destroyed by the awaiter inside this call: nothing of it is
            // touched afterwards.
            if (const coro::coroutine_handle<> next = self.promise().continuation)
                resumeAwaiter(next);
        }
        void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    // The program is built without exceptions; a throw inside a run is a fault.
    void unhandled_exception() noexcept { std::terminate(); }
};

template <class T> struct Promise : PromiseBase {
    T value{};
    Task<T> get_return_object() noexcept;
    void return_value(T v) noexcept { value = std::move(v); }
};

template <> struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

} // namespace detail

template <class T> class [[nodiscard]] Task
{
public:
    using promise_type = detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) noexcept : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Runs a task that nobody awaits up to its first suspension (or its end).
    void start()
    {
        if (handle_ && !handle_.done())
            handle_.resume();
    }
    bool started() const noexcept { return bool(handle_); }
    bool done() const noexcept { return !handle_ || handle_.done(); }
    // What the task returned; only once it is done.
    template <class U = T> U result() const { return handle_.promise().value; }

    // Awaiting starts the task at once. If it ends without suspending, the awaiter goes on
    // without suspending either, so that a long run of pauses of 0 ms costs no stack.
    auto operator co_await() && noexcept
    {
        struct Awaiter {
            Handle task;
            bool await_ready() noexcept { return false; }
            bool await_suspend(coro::coroutine_handle<> awaiting) noexcept
            {
                task.resume();
                if (task.done())
                    return false;
                task.promise().continuation = awaiting;
                return true;
            }
            T await_resume() noexcept
            {
                if constexpr (!std::is_void_v<T>)
                    return std::move(task.promise().value);
            }
        };
        return Awaiter{handle_};
    }

private:
    void reset() noexcept
    {
        if (handle_)
            std::exchange(handle_, {}).destroy();
    }
    Handle handle_;
};

namespace detail {

template <class T> Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

} // namespace detail

} // namespace animation
