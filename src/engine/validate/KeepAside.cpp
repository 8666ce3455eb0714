/*
 * Tries names in turn until one can be claimed: the path plus suffix, then the same with .1, .2
 * and so on up to .9999. A taken name moves the search on, while another failure ends it for a
 * copy and leads to a rename for a move. A copy leaves the original in place; a move takes its old
 * name away.
 */
#include "engine/validate/KeepAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
// Copies `from` into a new file `to`, failing when `to` exists.
bool CopyExclusive(const std::string& from, const std::string& to, bool& exists) {
    exists = false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        // Read errno before close, which may change it; exists tells the caller to try the next
        // number rather than give up.
        exists = errno == EEXIST;
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
        // An interrupted read is tried again, while a short write counts as failure and the
        // partial copy is removed below.
        if (n < 0) { ok = errno == EINTR; continue; }
        ok = ::write(out, buffer, static_cast<std::size_t>(n)) == n;
    }
    ok = ::fsync(out) == 0 && ok;
    ::close(in);
    ::close(out);
    if (!ok) ::unlink(to.c_str());
    return ok;
}
}  // namespace

std::string KeepAside(const std::string& path, AsideMode mode, const std::string& suffix) {
    for (int n = 0; n < 10000; ++n) {
        const std::string aside = path + suffix + (n == 0 ? "" : "." + std::to_string(n));
        if (mode == AsideMode::Copy) {
            bool exists = false;
            if (CopyExclusive(path, aside, exists)) return aside;
            if (!exists) return {};
            continue;
        }
        // Link first, unlink second, so the file has a name at every moment.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) {
            // A file system without hard links: fall back to a rename onto a name seen to be free.
            std::error_code ec;
            if (std::filesystem::exists(aside, ec)) continue;
            std::filesystem::rename(path, aside, ec);
            return ec ? std::string() : aside;
        }
    }
    return {};
}
