#pragma once
// A list of callables invoked in the order they were added, like a multicast delegate. Each entry
// carries a key so its subscriber can remove exactly what it added.
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/Delegate.h"

template <class... Args>
class CallbackList {
public:
    // Who added an entry: the subscribing object and a tag naming the method.
    struct Key {
        const void* owner = nullptr;
        const char* method = nullptr;
        bool operator==(const Key&) const = default;
    };

    void Add(Key key, Delegate<void(Args...)> call) { entries_.push_back({key, call}); }
    // Removes the last entry added under `key`, as unsubscribing one subscription does.
    void Remove(Key key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Works on a copy, so an entry may add or remove entries while the list runs.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) entry.call(args...);
    }

private:
    struct Entry {
        Key key;
        Delegate<void(Args...)> call;
    };
    std::vector<Entry> entries_;
};
