/*
 * Stores a scene blueprint as one binary file and reads it back if it still matches its sources.
 * The writer puts down a header, a size and hash for the scene and each prefab, the tables of
 * strings, types and fields, a JSON array of undecoded values, the object, component and field
 * records, and a hash of it all. The reader checks that last hash first, then takes the parts in
 * the same order, since later parts hold indexes into earlier ones. It tells stale files from
 * damaged ones and hands over a blueprint only when every part passes.
 */
#include "engine/content/SceneBake.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentPaths.h"
#include "engine/validate/ContentHash.h"
#include "engine/validate/JsonCheck.h"
#include "engine/validate/ReplaceFile.h"
#include "engine/validate/WholeFile.h"
#include "platform/ComponentType.h"

namespace {
// The first four bytes of a bake; a file that starts otherwise is Corrupt, whatever its version
// says.
constexpr char kMagic[4] = {'E', 'S', 'C', 'N'};
// Stands for "no string" or "no JSON value" where an index is stored. It cannot be mistaken for a
// real index, because the reader accepts no table longer than kMaxCount.
constexpr std::uint32_t kNone = 0xffffffffu;
// Far beyond any level; a larger count means a damaged file.
constexpr std::uint32_t kMaxCount = 1u << 22;
// Sizes of the records as they lie in the file, without padding: 62 bytes for an object, 13 for a
// component, 33 for a field. The terms follow the order of the Put calls in Blueprint and the Get
// calls in the readers, so all three change together, along with kSceneBakeVersion, or older bakes
// would be read with the wrong layout.
constexpr std::size_t kObjectBytes = 4 * 4 + 2 + 9 * 4 + 2 * 4;
constexpr std::size_t kComponentBytes = 4 + 1 + 2 * 4;
constexpr std::size_t kFieldBytes = 4 + 1 + 4 * 4 + 4 + 4 + 4;
// A field's flags: at most one is set. With neither, the field's value is an entry of the JSON
// array instead of the decoded numbers and text.
constexpr unsigned char kPlain = 1, kAsset = 2;
// Bits of an object's flags byte; an object with a position and a scale but no rotation stores 1 +
// 4 = 5.
constexpr unsigned char kHasPosition = 1, kHasRotation = 2, kHasScale = 4;

// Turns a value to or from little-endian order, the same swap both ways, so a bake has one byte
// order on every host.
template <class T>
T Little(T value) {
    if constexpr (std::endian::native == std::endian::big) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof bytes);
        std::reverse(bytes, bytes + sizeof bytes);
        std::memcpy(&value, bytes, sizeof bytes);
    }
    return value;
}

// What a field's stored value means: a field that changed its type or enumeration names since the
// bake was made must not receive the value decoded for the old one.
std::uint64_t TypeHash(const FieldType& type) {
    ContentHasher hasher;
    const auto kind = static_cast<std::uint32_t>(type.kind);
    hasher.Bytes(&kind, sizeof kind);
    // The terminating zero is hashed too, which keeps neighbouring names apart: "ab", "c" and "a",
    // "bc" would otherwise feed the hasher the same bytes.
    hasher.Bytes(type.typeName, std::strlen(type.typeName) + 1);
    if (type.enumNames != nullptr)
        for (const char* name : *type.enumNames) hasher.Bytes(name, std::strlen(name) + 1);
    return hasher.value;
}

// Appends values to a growing byte string. Put writes as many bytes as its argument's type has, so
// changing the type of a blueprint member changes the file's layout.
struct Encoder {
    std::string bytes;
    template <class T>
    void Put(T value) {
        value = Little(value);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The length goes first as four bytes and no terminator follows, so the text may hold zero
    // bytes.
    void Text(std::string_view text) {
        Put(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }
};

// Gives each distinct string, type and field one number.
class TableWriter {
public:
    // A null pointer becomes kNone and takes no table entry, whereas an empty string is a string
    // like any other and gets a number.
    std::uint32_t String(const std::string* text) { return text == nullptr ? kNone : String(std::string_view(*text)); }
    std::uint32_t String(std::string_view text) {
        auto at = strings_.find(text);
        if (at == strings_.end()) {
            at = strings_.emplace(std::string(text), static_cast<std::uint32_t>(order_.size())).first;
            order_.push_back(&at->first);
        }
        return at->second;
    }
    // Numbers are given in order of first use, and asking again for the same type returns the
    // number it already has. Blueprint relies on this when it writes the components after the
    // tables.
    std::uint32_t Type(const ComponentType* type) {
        const auto [at, added] = types_.try_emplace(type, static_cast<std::uint32_t>(typeOrder_.size()));
        if (added) typeOrder_.push_back(type);
        return at->second;
    }
    // The type argument must be a number that Type returned, as it is written unchanged and the
    // reader uses it to look the field up in that type.
    std::uint32_t Field(std::uint32_t type, const FieldInfo* info) {
        const auto [at, added] = fields_.try_emplace(info, static_cast<std::uint32_t>(fieldOrder_.size()));
        if (added) fieldOrder_.push_back({type, info});
        return at->second;
    }
    void Write(Encoder& out) {
        // Type and field names join the string table before its count is written. The String calls
        // further down then only find existing numbers; a string added after this point would be
        // missing from the file.
        for (const ComponentType* type : typeOrder_) String(std::string_view(type->name()));
        for (const auto& [type, info] : fieldOrder_) String(std::string_view(info->name));
        out.Put(static_cast<std::uint32_t>(order_.size()));
        for (const std::string* text : order_) out.Text(*text);
        out.Put(static_cast<std::uint32_t>(typeOrder_.size()));
        for (const ComponentType* type : typeOrder_) out.Put(String(std::string_view(type->name())));
        out.Put(static_cast<std::uint32_t>(fieldOrder_.size()));
        for (const auto& [type, info] : fieldOrder_) {
            out.Put(type);
            out.Put(String(std::string_view(info->name)));
            out.Put(TypeHash(*info->type));
        }
    }

private:
    std::map<std::string, std::uint32_t, std::less<>> strings_;
    // Points at the keys of strings_, which a std::map never moves as it grows, so each text is
    // held once and listed by number.
    std::vector<const std::string*> order_;
    std::unordered_map<const ComponentType*, std::uint32_t> types_;
    std::vector<const ComponentType*> typeOrder_;
    std::unordered_map<const FieldInfo*, std::uint32_t> fields_;
    std::vector<std::pair<std::uint32_t, const FieldInfo*>> fieldOrder_;
};

// Writes a 16-byte stamp, the text's size and then its hash, which Sources later compares with the
// file as it is then. A failed read puts the path in front of the error.
bool Source(Encoder& out, const std::string& path, std::string& error) {
    std::string text;
    if (!JsonCheck::ReadFile(path, text, error)) {
        error = path + ": " + error;
        return false;
    }
    out.Put(static_cast<std::uint64_t>(text.size()));
    out.Put(ContentHash(text));
    return true;
}

// Works in two passes: the first gives every string, type and field its number, and the second
// writes records that use those numbers. The tables stand between them in the file, so they must
// be complete before any record is written.
void Blueprint(Encoder& out, TableWriter& tables, const SceneBlueprint& blueprint) {
    nlohmann::json values = nlohmann::json::array();
    // Parallel to blueprint.fields. A field record does not say which component owns it, so its
    // table number is found here by walking each component's range.
    std::vector<std::uint32_t> fieldRefs(blueprint.fields.size(), 0);
    for (const SceneBlueprint::Component& component : blueprint.components) {
        const std::uint32_t type = tables.Type(component.type);
        for (std::uint32_t f = 0; f < component.fieldCount; ++f)
            fieldRefs[component.firstField + f] = tables.Field(type, blueprint.fields[component.firstField + f].info);
    }
    std::vector<std::uint32_t> objectNames, objectTags, fieldTexts;
    for (const SceneBlueprint::Object& object : blueprint.objects) {
        objectNames.push_back(tables.String(object.name));
        objectTags.push_back(tables.String(object.tag));
    }
    for (const SceneBlueprint::Field& field : blueprint.fields)
        fieldTexts.push_back(field.plain || field.asset ? tables.String(field.decoded.text) : kNone);
    tables.Write(out);
    std::vector<std::uint32_t> fieldValues;
    for (const SceneBlueprint::Field& field : blueprint.fields) {
        // The index is taken before the value is added. For fields that are plain, undecoded,
        // asset, undecoded, the indexes are kNone, 0, kNone, 1.
        const bool written = !field.plain && !field.asset;
        fieldValues.push_back(written ? static_cast<std::uint32_t>(values.size()) : kNone);
        if (written) values.push_back(*field.value);
    }
    out.Text(values.dump());
    out.Put(static_cast<std::uint32_t>(blueprint.objects.size()));
    for (std::size_t i = 0; i < blueprint.objects.size(); ++i) {
        const SceneBlueprint::Object& object = blueprint.objects[i];
        out.Put(objectNames[i]);
        out.Put(object.parent);
        out.Put(objectTags[i]);
        out.Put(object.layer);
        out.Put(object.active);
        out.Put(static_cast<unsigned char>((object.hasPosition ? kHasPosition : 0) |
                                           (object.hasRotation ? kHasRotation : 0) | (object.hasScale ? kHasScale : 0)));
        // All nine numbers are written even when the flags say a part is absent, which keeps every
        // object record the same size.
        for (const Vector3& v : {object.position, object.eulerAngles, object.scale}) out.Put(v.x), out.Put(v.y), out.Put(v.z);
        out.Put(object.firstComponent);
        out.Put(object.componentCount);
    }
    out.Put(static_cast<std::uint32_t>(blueprint.components.size()));
    for (const SceneBlueprint::Component& component : blueprint.components) {
        out.Put(tables.Type(component.type));
        out.Put(component.enabled);
        out.Put(component.firstField);
        out.Put(component.fieldCount);
    }
    out.Put(static_cast<std::uint32_t>(blueprint.fields.size()));
    for (std::size_t i = 0; i < blueprint.fields.size(); ++i) {
        const SceneBlueprint::Field& field = blueprint.fields[i];
        out.Put(fieldRefs[i]);
        out.Put(static_cast<unsigned char>((field.plain ? kPlain : 0) | (field.asset ? kAsset : 0)));
        for (float n : field.decoded.numbers) out.Put(n);
        out.Put(field.decoded.whole);
        out.Put(fieldTexts[i]);
        out.Put(fieldValues[i]);
    }
}

// Reads what the encoder wrote. Every count is checked against the bytes left before anything is
// made for it, and every index against what it names.
struct Decoder {
    const unsigned char* at;
    const unsigned char* end;

    // The one place where the read position moves on, and only if that many bytes are left;
    // otherwise null comes back and the position stays.
    const unsigned char* Take(std::size_t size) {
        if (static_cast<std::size_t>(end - at) < size) return nullptr;
        const unsigned char* taken = at;
        at += size;
        return taken;
    }
    template <class T>
    static T Get(const unsigned char*& from) {
        // Does no bounds check: the bytes must come from a Take that covered them. It advances the
        // caller's own pointer, so the order of Get calls is the order of the members in the file.
        // Copying with memcpy allows records that are not aligned.
        T value;
        std::memcpy(&value, from, sizeof value);
        from += sizeof value;
        return Little(value);
    }
    bool Count(std::uint32_t& count, std::size_t recordBytes) {
        const unsigned char* bytes = Take(4);
        if (bytes == nullptr) return false;
        count = Get<std::uint32_t>(bytes);
        // Dividing the bytes left avoids a product that could overflow: with 620 bytes left and
        // 62-byte records, 10 is accepted and 11 refused. After a true result, a Take of count
        // records cannot fail. The kMaxCount limit holds for the length of a text as well, since
        // Text comes through here.
        return count <= kMaxCount && static_cast<std::size_t>(end - at) / recordBytes >= count;
    }
    bool Text(std::string_view& text) {
        std::uint32_t size = 0;
        const unsigned char* bytes = nullptr;
        if (!Count(size, 1) || (bytes = Take(size)) == nullptr) return false;
        // The view points into the file's bytes, so whatever must outlive them has to be copied,
        // as ReadTables does for the string table.
        text = {reinterpret_cast<const char*>(bytes), size};
        return true;
    }
};

// A NaN or an infinity in a record marks the bake as damaged.
bool Finite(const float* numbers, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(numbers[i])) return false;
    return true;
}

// The scene's file and its prefabs' files, compared by size and hash with what they were.
SceneBakeRead Sources(Decoder& in, const std::string& contentRoot, std::string_view sceneText) {
    std::uint32_t count = 0;
    const unsigned char* scene = nullptr;
    // Each prefab takes at least 20 bytes, a length and a stamp. The scene comes first with only a
    // stamp, as its name is known, and the table counts behind it make up the difference. A count
    // of zero is damage, because the scene itself is always listed.
    if (!in.Count(count, 4 + 16) || count == 0 || (scene = in.Take(16)) == nullptr) return SceneBakeRead::Corrupt;
    const auto sceneSize = Decoder::Get<std::uint64_t>(scene);
    const auto sceneHash = Decoder::Get<std::uint64_t>(scene);
    // Compared with the text the caller passes in, not with the file on disk; a different size
    // settles it without hashing.
    bool current = sceneSize == sceneText.size() && sceneHash == ContentHash(sceneText);
    WholeFile::Bytes text;
    for (std::uint32_t i = 1; i < count; ++i) {
        std::string_view name;
        const unsigned char* stamp = nullptr;
        if (!in.Text(name) || (stamp = in.Take(16)) == nullptr) return SceneBakeRead::Corrupt;
        const std::optional<std::string> path = ContentPaths::Resolve(contentRoot, "prefabs", name, ".json");
        if (!path) return SceneBakeRead::Corrupt;
        if (!current) continue;  // the rest is read only to tell a damaged file from a stale one
        const auto size = Decoder::Get<std::uint64_t>(stamp);
        const auto hash = Decoder::Get<std::uint64_t>(stamp);
        // A prefab that is gone or cannot be read makes the bake stale rather than damaged: the
        // bake is sound but no longer describes the content.
        current = WholeFile::Read(*path, JsonCheck::kMaxFileBytes, text) == WholeFile::Result::Read &&
                  text.size() == size &&
                  hash == ContentHash({reinterpret_cast<const char*>(text.data()), text.size()});
    }
    return current ? SceneBakeRead::Loaded : SceneBakeRead::Stale;
}

// Lookups needed only while decoding. ReadTables fills types and fields, Components adds
// componentTypes, and Fields adds fieldRefs and checks them against the rest.
struct Names {
    std::vector<const ComponentType*> types;
    std::vector<std::pair<std::uint32_t, const FieldInfo*>> fields;  // by number: its type's number, the field
    std::vector<std::uint32_t> componentTypes;                       // each component's type's number
    std::vector<std::uint32_t> fieldRefs;                            // each field's number
};

// Turns the stored names back into the registry's types and fields. An unknown name or a changed
// type hash makes the bake stale, but reading goes on so that a bad index is still reported as
// damage. When this returns Loaded, no pointer in names.types or names.fields is null, and
// Components and Fields depend on that.
SceneBakeRead ReadTables(Decoder& in, const ComponentRegistry& registry, StoredBlueprint& out, Names& names) {
    std::uint32_t count = 0;
    if (!in.Count(count, 4)) return SceneBakeRead::Corrupt;
    out.strings.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view text;
        if (!in.Text(text)) return SceneBakeRead::Corrupt;
        out.strings.emplace_back(text);
    }
    bool current = true;
    if (!in.Count(count, 4)) return SceneBakeRead::Corrupt;
    for (const unsigned char* record = in.Take(4 * std::size_t{count}); count-- > 0;) {
        const auto name = Decoder::Get<std::uint32_t>(record);
        if (name >= out.strings.size()) return SceneBakeRead::Corrupt;
        // A type the registry lacks is kept as a null entry, so that the numbers of the types
        // after it still match.
        names.types.push_back(registry.Find(out.strings[name]));
        current = current && names.types.back() != nullptr;
    }
    if (!in.Count(count, 16)) return SceneBakeRead::Corrupt;
    for (const unsigned char* record = in.Take(16 * std::size_t{count}); count-- > 0;) {
        const auto type = Decoder::Get<std::uint32_t>(record);
        const auto name = Decoder::Get<std::uint32_t>(record);
        const auto hash = Decoder::Get<std::uint64_t>(record);
        if (type >= names.types.size() || name >= out.strings.size()) return SceneBakeRead::Corrupt;
        const FieldInfo* field = names.types[type] ? names.types[type]->FindField(out.strings[name]) : nullptr;
        current = current && field != nullptr && TypeHash(*field->type) == hash;
        names.fields.emplace_back(type, field);
    }
    return current ? SceneBakeRead::Loaded : SceneBakeRead::Stale;
}

// Gives null for kNone, which is allowed, and clears sound for an index past the table. Once sound
// is false it returns null for every other index too, so a caller can look up several strings and
// test the flag once. The pointers aim into out.strings, which must not grow afterwards.
const std::string* StringAt(const StoredBlueprint& out, std::uint32_t index, bool& sound) {
    if (index == kNone) return nullptr;
    if (index >= out.strings.size()) sound = false;
    return sound ? &out.strings[index] : nullptr;
}

bool Objects(Decoder& in, StoredBlueprint& out) {
    std::uint32_t count = 0;
    if (!in.Count(count, kObjectBytes)) return false;
    out.blueprint.objects.resize(count);
    bool sound = true;
    const unsigned char* record = in.Take(kObjectBytes * count);
    for (std::uint32_t i = 0; i < count && sound; ++i) {
        SceneBlueprint::Object& object = out.blueprint.objects[i];
        object.name = StringAt(out, Decoder::Get<std::uint32_t>(record), sound);
        object.parent = Decoder::Get<std::int32_t>(record);
        object.tag = StringAt(out, Decoder::Get<std::uint32_t>(record), sound);
        object.layer = Decoder::Get<std::int32_t>(record);
        object.active = Decoder::Get<std::int8_t>(record);
        const auto flags = Decoder::Get<unsigned char>(record);
        object.hasPosition = (flags & kHasPosition) != 0;
        object.hasRotation = (flags & kHasRotation) != 0;
        object.hasScale = (flags & kHasScale) != 0;
        float v[9];
        for (float& n : v) n = Decoder::Get<float>(record);
        object.position = {v[0], v[1], v[2]};
        object.eulerAngles = {v[3], v[4], v[5]};
        object.scale = {v[6], v[7], v[8]};
        object.firstComponent = Decoder::Get<std::uint32_t>(record);
        object.componentCount = Decoder::Get<std::uint32_t>(record);
        // A parent must come earlier in the list, so object 3 may name 0, 1, 2 or -1 for none.
        // That rules out cycles and lets a single forward pass meet each parent before its
        // children. A name is required, while a missing tag is accepted.
        sound = sound && object.name != nullptr && object.parent >= -1 && object.parent < static_cast<std::int32_t>(i) &&
                object.layer >= -1 && object.layer < 32 && object.active >= -1 && object.active <= 1 && Finite(v, 9);
    }
    return sound;
}

bool Components(Decoder& in, Names& names, StoredBlueprint& out) {
    std::uint32_t count = 0;
    if (!in.Count(count, kComponentBytes)) return false;
    out.blueprint.components.resize(count);
    const unsigned char* record = in.Take(kComponentBytes * count);
    for (SceneBlueprint::Component& component : out.blueprint.components) {
        const auto type = Decoder::Get<std::uint32_t>(record);
        component.enabled = Decoder::Get<std::int8_t>(record);
        component.firstField = Decoder::Get<std::uint32_t>(record);
        component.fieldCount = Decoder::Get<std::uint32_t>(record);
        if (type >= names.types.size() || component.enabled < -1 || component.enabled > 1) return false;
        // Cannot be null here, because Decode stops at a stale type table before it reads any
        // component.
        component.type = names.types[type];
        names.componentTypes.push_back(type);
    }
    // Objects are read before the number of components is known, so their ranges are checked here.
    // The sum is made in 64 bits: 4294967295 + 2 would wrap to 1 in 32 bits and pass.
    for (const SceneBlueprint::Object& object : out.blueprint.objects)
        if (std::uint64_t{object.firstComponent} + object.componentCount > count) return false;
    return true;
}

bool Fields(Decoder& in, Names& names, StoredBlueprint& out) {
    std::uint32_t count = 0;
    if (!in.Count(count, kFieldBytes)) return false;
    out.blueprint.fields.resize(count, SceneBlueprint::Field{nullptr, nullptr});
    bool sound = true;
    const unsigned char* record = in.Take(kFieldBytes * count);
    for (std::uint32_t i = 0; i < count && sound; ++i) {
        SceneBlueprint::Field& field = out.blueprint.fields[i];
        const auto ref = Decoder::Get<std::uint32_t>(record);
        const auto flags = Decoder::Get<unsigned char>(record);
        for (float& n : field.decoded.numbers) n = Decoder::Get<float>(record);
        field.decoded.whole = Decoder::Get<std::int32_t>(record);
        const auto text = Decoder::Get<std::uint32_t>(record);
        const auto value = Decoder::Get<std::uint32_t>(record);
        // Tested at once, not folded into sound, because the lines below use ref as an index and
        // follow field.info.
        if (ref >= names.fields.size()) return false;
        names.fieldRefs.push_back(ref);
        field.info = names.fields[ref].second;
        field.plain = (flags & kPlain) != 0;
        field.asset = (flags & kAsset) != 0;
        field.decoded.text = StringAt(out, text, sound);
        const FieldKind kind = field.info->type->kind;
        if (field.plain || field.asset) {
            // Exactly one flag may be set, and it must suit the field's kind as it is now: a plain
            // string needs its text, and an asset needs both the Asset kind and a text.
            sound = sound && flags <= (kPlain | kAsset) && field.plain != field.asset && Finite(field.decoded.numbers, 4) &&
                    (field.plain ? SceneBlueprint::IsPlain(kind) && (kind != FieldKind::String || field.decoded.text != nullptr)
                                 : kind == FieldKind::Asset && field.decoded.text != nullptr);
        } else {
            // The field points at its entry in out.values, so that array must already be parsed
            // and must stay unchanged while the blueprint is in use.
            sound = sound && flags == 0 && value < out.values.size();
            if (sound) field.value = &out.values[value];
        }
    }
    if (!sound) return false;
    // A component's fields are its type's own.
    for (std::size_t c = 0; c < out.blueprint.components.size(); ++c) {
        const SceneBlueprint::Component& component = out.blueprint.components[c];
        if (std::uint64_t{component.firstField} + component.fieldCount > count) return false;
        // This sum cannot wrap, since the check above keeps it within count. The comparison uses
        // type numbers, so a field listed under another type is refused even if its name is the
        // same.
        for (std::uint32_t f = component.firstField; f < component.firstField + component.fieldCount; ++f)
            if (names.fields[names.fieldRefs[f]].first != names.componentTypes[c]) return false;
    }
    return true;
}

SceneBakeRead Decode(Decoder& in, const std::string& contentRoot, std::string_view sceneText,
                     const ComponentRegistry& registry, StoredBlueprint& out) {
    // Magic and version are read together. Another version returns Stale before anything else is
    // touched, because the layout of the rest may differ.
    const unsigned char* head = in.Take(8);
    if (head == nullptr || std::memcmp(head, kMagic, 4) != 0) return SceneBakeRead::Corrupt;
    head += 4;
    if (Decoder::Get<std::uint32_t>(head) != kSceneBakeVersion) return SceneBakeRead::Stale;
    if (const SceneBakeRead sources = Sources(in, contentRoot, sceneText); sources != SceneBakeRead::Loaded) return sources;
    Names names;
    if (const SceneBakeRead tables = ReadTables(in, registry, out, names); tables != SceneBakeRead::Loaded) return tables;
    std::string_view values;
    std::string error;
    // Parsed before the records, as Fields checks its value indexes against the size of this
    // array.
    if (!in.Text(values) || !ContentJson::Parse(values, out.values, error) || !out.values.is_array())
        return SceneBakeRead::Corrupt;
    // The order matters: Components checks the objects' ranges, and Fields checks the components'.
    // Bytes left over after the last record also count as damage.
    if (!Objects(in, out) || !Components(in, names, out) || !Fields(in, names, out) || in.at != in.end)
        return SceneBakeRead::Corrupt;
    return SceneBakeRead::Loaded;
}
}  // namespace

// A scene named "a/b" goes to "<root>/baked/a/b.scenebake"; WriteSceneBake makes the folders in
// between.
std::string SceneBakePath(const std::string& contentRoot, std::string_view scene) {
    return contentRoot + "/baked/" + std::string(scene) + ".scenebake";
}

// Stamps the scene and prefab files as they are on disk at this moment, so the blueprint must have
// been built from those same texts, and prefabs must name each prefab it drew on, or a later
// change to one would go unnoticed.
bool WriteSceneBake(const std::string& path, const std::string& contentRoot, std::string_view scene,
                    std::span<const std::string> prefabs, const SceneBlueprint& blueprint, std::string& error) {
    const std::optional<std::string> scenePath = ContentPaths::Resolve(contentRoot, "scenes", scene, ".json");
    if (!scenePath) {
        error = "'" + std::string(scene) + "' is not a plain scene name";
        return false;
    }
    Encoder out;
    out.bytes.append(kMagic, 4);
    out.Put(kSceneBakeVersion);
    out.Put(static_cast<std::uint32_t>(prefabs.size() + 1));
    if (!Source(out, *scenePath, error)) return false;
    for (const std::string& prefab : prefabs) {
        out.Text(prefab);
        if (!Source(out, *ContentPaths::Resolve(contentRoot, "prefabs", prefab, ".json"), error)) return false;
    }
    TableWriter tables;
    Blueprint(out, tables, blueprint);
    // The hash covers everything before it and is worked out before Put appends it, so it does not
    // include itself.
    out.Put(ContentHash(out.bytes));
    // A folder that cannot be made is not reported here; the write that follows then fails and
    // gives the error.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (ReplaceFile(path, out.bytes)) return true;
    error = path + ": cannot be written";
    return false;
}

// Leaves out untouched unless the result is Loaded. The blueprint it gives points at the
// registry's own types, which must outlive it.
SceneBakeRead ReadSceneBake(const std::string& path, const std::string& contentRoot, std::string_view sceneText,
                            const ComponentRegistry& registry, StoredBlueprint& out) {
    WholeFile::Bytes bytes;
    const WholeFile::Result read = WholeFile::Read(path, JsonCheck::kMaxFileBytes, bytes);
    if (read == WholeFile::Result::Missing) return SceneBakeRead::Missing;
    if (read != WholeFile::Result::Read || bytes.size() < 8) return SceneBakeRead::Corrupt;
    const std::size_t body = bytes.size() - 8;
    const unsigned char* tail = bytes.data() + body;
    if (Decoder::Get<std::uint64_t>(tail) != ContentHash({reinterpret_cast<const char*>(bytes.data()), body}))
        return SceneBakeRead::Corrupt;
    // The decoder's end stops short of the trailing hash, so those eight bytes are not taken for
    // leftover data.
    Decoder in{bytes.data(), bytes.data() + body};
    StoredBlueprint made;
    const SceneBakeRead result = Decode(in, contentRoot, sceneText, registry, made);
    // Handed over whole, because the blueprint holds pointers into the strings and values stored
    // beside it.
    if (result == SceneBakeRead::Loaded) out = std::move(made);
    return result;
}

const char* SceneBakeReadName(SceneBakeRead read) {
    switch (read) {
        case SceneBakeRead::Loaded: return "present";
        case SceneBakeRead::Missing: return "missing";
        case SceneBakeRead::Stale: return "stale";
        case SceneBakeRead::Corrupt: return "damaged";
    }
    // Reached only by a value outside the four enumerators.
    return "missing";
}
