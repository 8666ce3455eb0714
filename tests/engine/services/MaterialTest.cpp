// Each renderer owns its material instance, built from its content fields on creation.
#include "support/EngineFixture.h"

#include "platform/MeshRenderer.h"

namespace {
// Fills a renderer's fields through its type description while the object is inactive, then
// activates it and checks that its material took the values and that a colour named on it does not
// show up on a second renderer. A separate test covers which texture names are refused.
TEST_F(EngineFixture, EachRendererOwnsItsMaterialAndNamedColours) {
    GameObject& left = Object("Left", nullptr, false);
    MeshRenderer& a = Add<MeshRenderer>(left);
    const ComponentType& type = MeshRenderer::StaticType();
    *static_cast<Color*>(type.FieldAddress(a, *type.FindField("color"))) = Color{0.2f, 0.4f, 0.6f, 1};
    ASSERT_TRUE(type.FindField("mainTexture")->type->assignAsset(type.FieldAddress(a, *type.FindField("mainTexture")),
                                                                 "Footstep"));
    left.SetActive(true);
    MeshRenderer& b = Add<MeshRenderer>(Object("Right"));

    EXPECT_EQ(a.material().color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(a.material().mainTexture().name(), "Footstep");
    a.material().SetColor("_EmissionColor", Color{1, 0, 0, 1});
    a.material().SetColor("_EmissionColor", Color{0, 1, 0, 1});
    EXPECT_EQ(a.material().GetColor("_EmissionColor"), (Color{0, 1, 0, 1}));
    // Setting the same name twice replaces the value, so one property remains.
    EXPECT_EQ(a.material().colorProperties().size(), 1u);
    EXPECT_FALSE(b.material().HasProperty("_EmissionColor"));
    // A name that was not set reads as black, so HasProperty is what tells it from a colour set to
    // black.
    EXPECT_EQ(b.material().GetColor("_EmissionColor"), Color::black());
    // The name _Color addresses the same value that color() returns.
    a.material().SetColor("_Color", Color::black());
    EXPECT_EQ(a.material().color(), Color::black());
}

TEST(Texture, NamesMayNotLeaveTheContentFolder) {
    for (const char* bad : {"", "../secret", "/etc/passwd", "a/../../b", "c:\\x"}) EXPECT_FALSE(Texture::Named(bad)) << bad;
    EXPECT_EQ(Texture::Named("ui/button").name(), "ui/button");
}
}  // namespace
