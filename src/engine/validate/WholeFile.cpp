#include "engine/validate/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace WholeFile {
namespace {
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Fills `size` bytes at `data` unless the file ends first; returns how many it got, or -1.
long long ReadUpTo(int fd, char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

template <class Bytes>
Result ReadInto(const std::string& path, std::size_t limit, Bytes& out) {
    // Non-blocking, so that a pipe planted at the path cannot hang the open; reads of a regular
    // file ignore the flag.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return Result::Missing;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Result::NotRegular;
    const auto expected = static_cast<std::size_t>(info.st_size);
    if (expected > limit) return Result::TooLarge;
    // One byte past the expected size shows at once whether the file grew meanwhile.
    constexpr std::size_t kBlock = 64u << 10;
    std::size_t block = expected + 1;
    out.clear();
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + block);
        const long long got = ReadUpTo(file.get(), reinterpret_cast<char*>(out.data()) + at, block);
        if (got < 0) return Result::Unreadable;
        out.resize(at + static_cast<std::size_t>(got));
        if (out.size() > limit) return Result::TooLarge;
        if (static_cast<std::size_t>(got) < block) return Result::Read;
        block = kBlock;
    }
}
}  // namespace

Result Read(const std::string& path, std::size_t limit, std::string& out) { return ReadInto(path, limit, out); }
Result Read(const std::string& path, std::size_t limit, Bytes& out) { return ReadInto(path, limit, out); }
Result Read(const std::string& path, std::size_t limit, std::vector<unsigned char>& out) { return ReadInto(path, limit, out); }
}  // namespace WholeFile
