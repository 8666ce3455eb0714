/*
 * Copies a callable into an inline buffer and pairs it with a function pointer that remembers its
 * real type, so a call is one indirect jump.
 */
#pragma once
// A callable that never allocates: a small, trivially copyable lambda (pointers, handles, numbers)
// stored inline. Larger captures are a compile error, not a hidden allocation.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    static constexpr std::size_t kCapacity = 48;

    Delegate() = default;
    // Excludes Delegate itself, so copying a non-const Delegate copies it instead of nesting it.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapacity, "delegate capture too large");
        // The implicit copy duplicates raw bytes and no destructor is run for the capture, so it
        // must not own anything.
        static_assert(std::is_trivially_copyable_v<Fn>, "delegate captures must be trivially copyable");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "delegate capture over-aligned");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        call_ = [](const void* s, Args... args) -> R {
            return (*static_cast<Fn*>(const_cast<void*>(s)))(std::forward<Args>(args)...);
        };
    }

    explicit operator bool() const { return call_ != nullptr; }
    // An empty Delegate would call through null; test it with bool first.
    R operator()(Args... args) const { return call_(storage_, std::forward<Args>(args)...); }

private:
    alignas(std::max_align_t) unsigned char storage_[kCapacity] = {};
    R (*call_)(const void*, Args...) = nullptr;
};
