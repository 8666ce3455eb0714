#pragma once
// A static value that belongs to one run of the game: it starts again from its default whenever a
// new engine is running, just as the handle statics test false once their engine is gone.
#include <cstdint>

#include "platform/Handle.h"

template <class T>
class PerRun {
public:
    T& get() {
        const std::uint32_t serial = detail::g_entities ? detail::g_entities->serial : 0;
        if (serial != serial_) {
            value_ = T{};
            serial_ = serial;
        }
        return value_;
    }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }

private:
    T value_{};
    std::uint32_t serial_ = 0;
};
