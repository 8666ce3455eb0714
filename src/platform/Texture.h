#pragma once
// A picture from content, referred to by name (content/textures/<name>.png). Drawing is the
// renderer's business; scripts and content only choose which picture by name.
#include <string>
#include <string_view>
#include <utility>

#include "platform/ComponentType.h"

class Texture {
public:
    Texture() = default;
    // An empty or unsafe name (absolute, or climbing out of the content folder) gives no texture.
    static Texture Named(std::string_view name);

    const std::string& name() const { return name_; }
    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const Texture&) const = default;

private:
    std::string name_;
};

// Texture fields are set by content by name.
template <>
struct FieldTypeOf<Texture> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t{FieldKind::Asset, "Texture"};
            t.assignAsset = [](void* field, std::string_view name) {
                Texture texture = Texture::Named(name);
                if (!texture) return false;
                *static_cast<Texture*>(field) = std::move(texture);
                return true;
            };
            return t;
        }();
        return type;
    }
};
