// The shipped scenes as a new game builds them from their bakes and from their files: every object
// with its place and state, every component, and every plain field and object reference must come
// out the same, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "platform/Color.h"

namespace {
// Writes each number as the hex of its 32 bits, so two texts match exactly when the floats do:
// 1.0f becomes 3f800000, and 0.0f and -0.0f differ although == calls them equal. Default decimal
// output would round to six digits and hide small differences. The switch back to std::dec matters
// because the same stream later prints layers and integer fields.
void Bits(std::ostream& out, const float* numbers, int count) {
    for (int i = 0; i < count; ++i) out << std::hex << std::bit_cast<std::uint32_t>(numbers[i]) << std::dec << ",";
}

// Prints one field from its raw storage, choosing the cast by type.kind. The casts are unchecked,
// so kind and storage must belong together. Records and lists recurse until they reach plain
// values.
void DescribeValue(std::ostream& out, const FieldType& type, void* storage) {
    switch (type.kind) {
        case FieldKind::Bool: out << *static_cast<bool*>(storage); return;
        case FieldKind::Int:
        case FieldKind::Enum: out << *static_cast<int*>(storage); return;
        case FieldKind::Float: return Bits(out, static_cast<float*>(storage), 1);
        case FieldKind::String: out << '"' << *static_cast<std::string*>(storage) << '"'; return;
        // Reads three floats starting at x, which relies on x, y and z lying next to each other.
        // The colour case needs the same of its four floats.
        case FieldKind::Vector3: return Bits(out, &static_cast<Vector3*>(storage)->x, 3);
        case FieldKind::Color: return Bits(out, &static_cast<Color*>(storage)->r, 4);
        case FieldKind::Object: {
            // References are compared by the path of their target, because the two builds live in
            // different engines and pointers could not match. An unset reference prints "none".
            const SceneObject& target = *static_cast<SceneObject*>(storage);
            out << (target ? target->Path() : std::string("none"));
            return;
        }
        case FieldKind::Record:
            out << "{";
            for (const FieldInfo& inner : type.record()->fields) {
                out << inner.name << "=";
                DescribeValue(out, *inner.type, inner.address(storage));
                out << " ";
            }
            out << "}";
            return;
        case FieldKind::List:
            out << "[";
            for (std::size_t i = 0; i < type.listSize(storage); ++i) {
                DescribeValue(out, *type.element, type.listAt(storage, i));
                out << " ";
            }
            out << "]";
            return;
        default: out << "-"; return;  // assets, components and events are bound by the same code either way
    }
}

// Writes one line for an object and then an indented line for each of its components, in the order
// the engine holds them. A different order therefore shows up as a difference too.
std::string Describe(Engine& engine) {
    std::ostringstream out;
    for (GameObject* object : engine.objects()) {
        const Transform& t = object->transform();
        const Vector3 place[] = {t.localPosition(), t.localEulerAngles(), t.localScale()};
        out << object->Path() << " tag=" << object->tag() << " layer=" << object->layer()
            << " active=" << object->activeSelf() << " at=";
        Bits(out, &place[0].x, 3);
        Bits(out, &place[1].x, 3);
        Bits(out, &place[2].x, 3);
        out << "\n";
        for (const auto& component : object->components()) {
            out << "  " << component->Type().name() << " enabled=" << component->enabled();
            for (const FieldInfo& field : component->Type().fields()) {
                out << " " << field.name << "=";
                DescribeValue(out, *field.type, component->Type().FieldAddress(*component, field));
            }
            out << "\n";
        }
    }
    return out.str();
}

// Builds the scene in a game of its own and returns its description, or a short message in place
// of it when the build went wrong. The Game is local, so one build is gone before the next begins.
std::string Built(const std::string& scene, bool useBake) {
    Game game = MakeGame(EngineOptions::Quiet(), ContentPaths::Root());
    game.loader->UseBakes(useBake);
    if (!game.engine->LoadSceneImmediately(scene)) return "did not load";
    const auto expected = useBake ? SceneLoader::BuiltFrom::Bake : SceneLoader::BuiltFrom::Files;
    // Without this check a bake that was passed over in favour of the files would compare the
    // files with themselves and pass.
    if (game.loader->lastBuiltFrom() != expected) return "not built from its " + std::string(useBake ? "bake" : "files");
    return Describe(*game.engine);
}
}  // namespace

TEST(SceneBakeContent, EveryShippedSceneBuildsFromItsBakeAsFromItsFiles) {
    for (const char* scene : {"Loading", "MainMenu", "GamePlay"}) {
        SCOPED_TRACE(scene);
        std::istringstream baked(Built(scene, true)), files(Built(scene, false));
        std::string fromBake, fromFiles;
        int line = 0;
        while (std::getline(files, fromFiles)) {
            ++line;
            // Stops at the first difference, since one missing object would shift all the lines
            // after it.
            ASSERT_TRUE(std::getline(baked, fromBake)) << "line " << line << ": " << fromFiles;
            ASSERT_EQ(fromBake, fromFiles) << "line " << line;
        }
        // The loop ends with the files' text, so anything left in the bake's text is something
        // extra.
        EXPECT_FALSE(std::getline(baked, fromBake)) << fromBake;
        // If neither build loads, both texts are the same single line "did not load" and compare
        // equal. Asking for more than ten lines turns that into a failure.
        EXPECT_GT(line, 10);
    }
}
