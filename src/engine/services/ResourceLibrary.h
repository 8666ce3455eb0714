#pragma once
// The running engine's loaded resources, by name. Each name is read from its file once; the object
// lives until the engine goes.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/EngineSystem.h"
#include "platform/Resources.h"

class Engine;

class ResourceLibrary : public EngineSystem {
public:
    // `root` is the content folder; resources sit in its "resources" folder.
    explicit ResourceLibrary(std::string root);
    ~ResourceLibrary() override;

    // The running engine's library, added on first use with the default content folder.
    static ResourceLibrary& Of(Engine& engine);

    // None (after a warning naming the resource) when missing, unsafe, malformed or of another kind.
    const void* Load(std::string_view name, const ResourceType& type);
    const std::string& root() const { return root_; }

    struct Entry {
        const ResourceType* type = nullptr;  // what `object` is; null when none was built
        void* object = nullptr;
        std::string kind;     // as the file declares it
        std::string failure;  // why the file could not be used
    };

private:
    Entry Read(const std::string& name, const ResourceType& type);

    std::string root_;
    std::map<std::string, Entry, std::less<>> loaded_;
};
