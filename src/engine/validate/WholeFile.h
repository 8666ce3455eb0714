#pragma once
// A whole file read with plain system calls: no stream buffers or locales, and one read for a file
// whose size is known, since loading a level opens dozens of content files and clips.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace WholeFile {
// Bytes that a resize leaves as they are instead of zeroing them: a buffer reused for file after
// file is about to be overwritten by the read anyway.
template <class T>
struct Uninitialized : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Uninitialized<U>;
    };
    Uninitialized() = default;
    template <class U>
    Uninitialized(const Uninitialized<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using Bytes = std::vector<unsigned char, Uninitialized<unsigned char>>;

enum class Result {
    Read,
    Missing,     // nothing can be opened at the path
    NotRegular,  // a folder, device or pipe
    TooLarge,    // more than the limit, on disk or while it was being read
    Unreadable,  // the read itself failed
};

// Reads everything the regular file at `path` holds into `out`, as long as that is at most `limit`
// bytes. The size on disk is only a first guess: a file that grows or shrinks while being read
// yields what it held when its end was reached.
Result Read(const std::string& path, std::size_t limit, std::string& out);
Result Read(const std::string& path, std::size_t limit, Bytes& out);
Result Read(const std::string& path, std::size_t limit, std::vector<unsigned char>& out);
}  // namespace WholeFile
