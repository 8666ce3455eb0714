/*
 * Loads named JSON resources and keeps the built objects. Load finds or adds the entry for a name
 * and has Read fill it when nothing usable is there; Read resolves the path, parses the file,
 * compares its kind and builds the object through ReadRecord. An entry ends up with an object,
 * with only the kind its file declares, or with a failure text. The library owns the objects, so
 * pointers from Load are good only while it lives.
 */
#include "engine/services/ResourceLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/validate/JsonCheck.h"
#include "engine/validate/TextEscape.h"

#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "engine/services/RecordReader.h"
#include "platform/Log.h"

namespace {
ResourceLibrary::Entry Failed(std::string why) {
    ResourceLibrary::Entry entry;
    entry.failure = std::move(why);
    return entry;
}

void Warn(std::string_view name, const std::string& why) {
    // Names and file text may hold control characters, so both are escaped before reaching the
    // log.
    Log::Warning("Resource '" + EscapeControl(name) + "' " + EscapeControl(why));
}
}  // namespace

ResourceLibrary::ResourceLibrary(std::string root) : root_(std::move(root)) {}

ResourceLibrary::~ResourceLibrary() {
    // Objects are held as void*, so only their ResourceType can destroy them. Entries that failed
    // or were of another kind have no type and nothing to free.
    for (auto& [name, entry] : loaded_)
        if (entry.type != nullptr) entry.type->destroy(entry.object);
}

ResourceLibrary& ResourceLibrary::Of(Engine& engine) {
    return engine.GetOrAddSystem<ResourceLibrary>([] { return std::make_unique<ResourceLibrary>(ContentPaths::Root()); });
}

const void* ResourceLibrary::Load(std::string_view name, const ResourceType& type) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) it = loaded_.emplace(std::string(name), Entry{}).first;
    // If a file declares kind B and A was asked for, asking for A again warns from the kept kind,
    // while asking for B reads the file again and builds it.
    Entry& entry = it->second;
    // Read again when a load of another type left this kind unbuilt.
    if (entry.failure.empty() && entry.object == nullptr && (entry.kind.empty() || entry.kind == type.kind))
        entry = Read(it->first, type);
    if (!entry.failure.empty()) {
        Warn(name, entry.failure);
        return nullptr;
    }
    // Compares addresses, not kind names, so a kind has to be loaded through the same ResourceType
    // object each time.
    if (entry.type != &type) {
        Warn(name, "is a " + entry.kind + ", not a " + type.kind);
        return nullptr;
    }
    return entry.object;
}

// A failed read is remembered, so later loads warn again without touching the disk.
ResourceLibrary::Entry ResourceLibrary::Read(const std::string& name, const ResourceType& type) {
    const auto path = ContentPaths::Resolve(root_, "resources", name, ".json");
    if (!path) {
        return Failed("is not a valid resource name");
    }
    nlohmann::json document;
    std::string readError;
    if (!JsonCheck::ReadJsonFile(*path, document, readError)) {
        // Depends on the exact wording from ReadJsonFile; change both together.
        return Failed(readError == "cannot be read" ? "does not exist" : "is not a resource file: it " + readError);
    }
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        return Failed("is not a resource file (it needs a \"type\" and \"fields\")");
    }
    Entry entry;
    entry.kind = document["type"].get<std::string>();
    if (entry.kind != type.kind) return entry;  // another kind: kept so the mismatch is reported
    void* object = type.create();
    const auto fields = document.find("fields");
    // Without "fields" the object keeps the values create gave it.
    const std::string error = fields == document.end() ? std::string() : ReadRecord(*fields, *type.record, object);
    if (!error.empty()) {
        // No entry holds the half-filled object yet, so it has to be destroyed here.
        type.destroy(object);
        return Failed("has a bad field: " + error);
    }
    entry.type = &type;
    entry.object = object;
    return entry;
}
