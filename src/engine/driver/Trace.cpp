/*
 * Turns engine events into JSON objects, one per line, kept in memory and, when a file is open,
 * also written there through a buffer. The constructor hooks Record into the engine's listeners;
 * Record builds a line, Append buffers it and Flush empties the buffer. The first trace with an
 * open file is also published in g_fileTrace, so that a fatal signal can still write out what is
 * buffered.
 */
#include "engine/driver/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/loop/Engine.h"
#include "platform/TextFormat.h"

using nlohmann::json;

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "message";
}

// An int stays a JSON number, while a float goes through TextFormat::Float, as the time of each
// line does.
json PreferenceValue(const PreferenceStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return TextFormat::Float(*f);
    return std::get<std::string>(value);
}
}  // namespace

namespace {
// The file trace being written, for the fatal-signal handler.
std::atomic<Trace*> g_fileTrace{nullptr};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Runs parallel to kFatalSignals: entry i holds the action that signal i had before installation.
struct sigaction g_previous[std::size(kFatalSignals)];

// write() may take only part of the data: of 10 bytes it can accept 6, and the loop then sends the
// other 4. An interrupted call is repeated; any other error gives up.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes out the trace, then lets the signal do what it would have done.
void OnFatalSignal(int signal) {
    Trace::FlushFromSignal();
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
    // The signal is blocked while its handler runs, so this one is delivered on return, when the
    // previous action is back in place.
    std::raise(signal);
}

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // Restores the default action as the handler is entered, so a repeat of the same signal does
    // not start the handler again.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

void RestoreSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}
}  // namespace

Trace::Trace(Engine& engine, const std::string& path) : engine_(engine), path_(path) {
    if (!path_.empty()) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
        Trace* none = nullptr;
        // Only the trace that claims the empty slot installs handlers. A second installation would
        // save OnFatalSignal itself as the previous action. The buffer is allocated first because
        // the handler reads it.
        if (g_fileTrace.compare_exchange_strong(none, this)) InstallSignalHandlers();
    }
    engine_.logListeners.push_back([this](const LogEntry& entry) {
        Record("log", {{"level", LevelName(entry.level)}, {"text", entry.text}});
    });
    engine_.sceneLoadedListeners.push_back([this](const std::string& name) { Record("scene", {{"name", name}}); });
    engine_.activationListeners.push_back([this](GameObject& object, bool active) {
        Record(active ? "activate" : "deactivate", {{"object", object.Path()}});
    });
    engine_.addressListeners.push_back([this](std::string_view address) { Record("open", {{"address", address}}); });
    // A single slot, unlike the listener lists above, so this replaces any callback set before.
    engine_.preferences().onWrite = [this](const std::string& key, const PreferenceStore::Value& value) {
        Record("pref", {{"key", key}, {"value", PreferenceValue(value)}});
    };
}

Trace::~Trace() {
    engine_.preferences().onWrite = nullptr;
    if (fd_ < 0) return;
    Flush();
    Trace* self = this;
    // Withdraws the trace before the descriptor is closed, so the handler cannot write to it
    // afterwards. A trace that never held the slot leaves the handlers alone.
    if (g_fileTrace.compare_exchange_strong(self, nullptr)) RestoreSignalHandlers();
    ::close(fd_);
}

void Trace::Flush() {
    const std::size_t used = used_.load();
    if (fd_ < 0 || used == 0) return;
    WriteAll(fd_, buffer_.get(), used);
    used_.store(0);
}

// Keeps to atomics and write(), which may be used in a signal handler; allocating memory or
// building JSON here could deadlock.
void Trace::FlushFromSignal() {
    Trace* trace = g_fileTrace.load();
    if (trace == nullptr || trace->fd_ < 0) return;
    WriteAll(trace->fd_, trace->buffer_.get(), trace->used_.load());
    trace->used_.store(0);
}

void Trace::Append(const std::string& line) {
    if (fd_ < 0) return;
    // Earlier lines go out first, which keeps the file in order even when the new line is too long
    // for the buffer and is written directly.
    if (used_.load() + line.size() > kBufferSize) Flush();
    if (line.size() > kBufferSize) {
        WriteAll(fd_, line.data(), line.size());
        return;
    }
    const std::size_t used = used_.load();
    std::memcpy(buffer_.get() + used, line.data(), line.size());
    // The count grows only after the copy, so a signal in between does not write bytes that are
    // not there yet.
    used_.store(used + line.size());
}

void Trace::Record(const char* kind, json fields) {
    json line = {{"frame", engine_.frameCount()},
                 {"time", TextFormat::Float(static_cast<float>(engine_.gameTime()))},
                 {"kind", kind}};
    // A field named "frame", "time" or "kind" would overwrite the common one.
    for (auto& [key, value] : fields.items()) line[key] = value;
    // Text that is not UTF-8 (a path, a log line) is written with replacement characters, never thrown.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    // The line break goes only to the file; lines_ keeps the bare JSON text, moved in last because
    // Append still needs it.
    Append(text + '\n');
    lines_.push_back(std::move(text));
}
