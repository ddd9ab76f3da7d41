/*
 * Checks the shared list of enabled renderers and the way a renderer swaps its material. The first
 * test turns renderers off and on, copies one and destroys one, and asks after each change who is
 * still listed. The list is shared by all renderers, so its exact counts hold only if nothing else
 * in the scene adds a mesh renderer. The second test looks at the current and the original
 * material separately.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall::test {
namespace {

class MeshRendererTest : public EngineTest {};

// Compares addresses, so a copy with the same mesh and material does not pass for its source.
bool Listed(const MeshRenderer& renderer) {
    const auto& list = MeshRenderer::enabledRenderers();
    return std::find(list.begin(), list.end(), &renderer) != list.end();
}

TEST_F(MeshRendererTest, ListedWhileActiveAndEnabled) {
    const auto box = MeshBuilder::Box();
    auto material = std::make_shared<Material>();
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    MeshRenderer& first = a.AddComponent<MeshRenderer>(box, material);
    MeshRenderer& second = b.AddComponent<MeshRenderer>(box, material);
    EXPECT_TRUE(Listed(first));
    EXPECT_TRUE(Listed(second));

    first.SetEnabled(false);
    EXPECT_FALSE(Listed(first));
    EXPECT_TRUE(Listed(second)) << "the swap into the hole keeps the others";
    b.SetActive(false);
    EXPECT_FALSE(Listed(second));
    first.SetEnabled(true);
    // Both are listed again from here, which the count of three below relies on: first, second and
    // the copy.
    b.SetActive(true);

    GameObject& copy = Object::Instantiate(a);
    auto* copied = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(Listed(*copied));
    EXPECT_EQ(copied->mesh(), box) << "copies share the mesh";
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 3u);

    // The list is read only after a frame has been stepped, and two remain of the three.
    Object::Destroy(a);
    Step();
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 2u);
    EXPECT_TRUE(Listed(second));
    EXPECT_TRUE(Listed(*copied));
}

TEST_F(MeshRendererTest, ASwappedMaterialCanBeRestored) {
    auto original = std::make_shared<Material>();
    auto flash = std::make_shared<Material>();
    flash->emissive = glm::vec3(1.0f);
    MeshRenderer& renderer =
        GameObject::Create("Fighter").AddComponent<MeshRenderer>(MeshBuilder::Sphere(), original);
    renderer.SetMaterial(flash);
    EXPECT_EQ(renderer.material(), flash);
    EXPECT_EQ(renderer.originalMaterial(), original);
    renderer.RestoreMaterial();
    EXPECT_EQ(renderer.material(), original);

    // Added without mesh or material, so it has no original until SetMaterial is first called.
    MeshRenderer& bare = GameObject::Create("Bare").AddComponent<MeshRenderer>();
    bare.SetMaterial(flash);
    EXPECT_EQ(bare.originalMaterial(), flash) << "the first material given is the original";
}

}  // namespace
}  // namespace gemfall::test
