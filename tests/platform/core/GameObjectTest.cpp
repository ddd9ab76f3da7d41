/*
 * Checks how trees of game objects are copied, searched and rearranged. The copy tests build a
 * template, instantiate it and compare both sides: names, flags, child order, component values and
 * the handles between components. The remaining tests build small trees by hand and check lookups
 * up and down the hierarchy, sibling order, and the refusal of parents that would form a loop.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestComponents.h"

namespace gemfall::test {
namespace {

class GameObjectTest : public EngineTest {};

// A template tree: root (Plain=7, Linker) with children "hand" and "hat".
GameObject& MakeTemplate(GameObject& outsider) {
    GameObject& root = GameObject::Create("Fighter");
    // Switched off before the components are added, so they do not wake on the template. The copy
    // has to take this flag over as well.
    root.SetActive(false);
    root.SetTag("CharacterNormal");
    root.SetLayer(3);
    root.transform().SetLocalPosition({1, 2, 3});
    root.AddComponent<Plain>().value = 7;
    GameObject& hand = GameObject::Create("hand", &root.transform());
    GameObject::Create("hat", &root.transform());
    auto& linker = root.AddComponent<Linker>();
    // One handle points into the tree and the other out of it, the two cases that copying must
    // treat differently.
    linker.inside = &hand;
    linker.outside = &outsider;
    return root;
}

TEST_F(GameObjectTest, InstantiateCopiesTheTreeAndIsIndependent) {
    GameObject& outsider = GameObject::Create("outsider");
    GameObject& original = MakeTemplate(outsider);

    GameObject& copy = Object::Instantiate(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "Fighter") << "the copy keeps the template's name";
    EXPECT_EQ(copy.tag(), "CharacterNormal");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_FALSE(copy.activeSelf()) << "an inactive template makes an inactive copy";
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    ASSERT_EQ(copy.transform().childCount(), 2);
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().name(), "hand");
    EXPECT_EQ(copy.transform().GetChild(1).gameObject().name(), "hat");

    auto* linker = copy.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // Compares addresses, not names: hand is child 0 in both trees, so a handle copied unchanged
    // would still name an equal-looking object, but the template's.
    EXPECT_EQ(linker->inside.Get(), &copy.transform().GetChild(0).gameObject())
        << "references into the tree point at the copy";
    EXPECT_EQ(linker->outside.Get(), &outsider) << "references out of the tree stay";

    // Changing the copy leaves the template alone, and the other way round.
    copy.GetComponent<Plain>()->value = 99;
    copy.transform().SetLocalPosition({0, 0, 0});
    // Removes hat from the copy only; the template must still count two children.
    Object::DestroyImmediate(copy.transform().GetChild(1).gameObject());
    original.GetComponent<Plain>()->value = 8;
    EXPECT_EQ(original.transform().childCount(), 2);
    EXPECT_EQ(original.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.GetComponent<Plain>()->value, 99);
}

TEST_F(GameObjectTest, InstantiatedCopyWakesWholeBeforeAnyAwakeSeesIt) {
    GameObject& original = GameObject::Create("t");
    // Keeps the template asleep while it is put together. It is activated before copying, and the
    // journal cleared, so that only the hooks of the copy are compared.
    original.SetActive(false);
    original.AddComponent<Recorder>(journal, "root");
    GameObject::Create("child", &original.transform()).AddComponent<Recorder>(journal, "child");
    original.SetActive(true);
    journal.clear();

    GameObject& parent = GameObject::Create("parent");
    // Both the template and the new parent are active, so the copy wakes within this call and no
    // frame has to run.
    GameObject& copy = Object::Instantiate(original, &parent.transform());
    EXPECT_EQ(&copy.transform().parent()->gameObject(), &parent);
    // The parent's hooks come before the child's, and each Awake is followed directly by its own
    // OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

TEST_F(GameObjectTest, ComponentLookups) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& hidden = GameObject::Create("hidden", &child.transform());
    hidden.AddComponent<Plain>().value = 1;
    // Only this object's own flag is turned off. It holds the tree's single Plain, so a search
    // from the root succeeds only when inactive objects are included.
    hidden.SetActive(false);
    child.AddComponent<Linker>();

    EXPECT_EQ(root.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Plain>(), nullptr) << "inactive objects are skipped";
    ASSERT_NE(root.GetComponentInChildren<Plain>(true), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Plain>(true)->value, 1);
    // The upward search starts at an inactive object and still reaches the component on its active
    // parent.
    EXPECT_EQ(hidden.GetComponentInParent<Linker>(), child.GetComponent<Linker>());
    // A base-class lookup finds derived components.
    EXPECT_EQ(child.GetComponent<Component>(), child.GetComponent<Linker>());
}

TEST_F(GameObjectTest, SiblingOrderAndReparenting) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    GameObject& c = GameObject::Create("c", &root.transform());

    // The order goes from a, b, c to c, a, b here, and to c, b, a after the next move, which
    // leaves a at index 2.
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    a.transform().SetAsLastSibling();
    EXPECT_EQ(root.transform().GetChild(2).gameObject().name(), "a");
    EXPECT_EQ(root.transform().Find("b"), &b.transform());
    EXPECT_EQ(root.transform().Find("nobody"), nullptr);

    // An object cannot become its own ancestor.
    LogCapture log;
    // Since b is a child of root, accepting this would close a loop. The call has to leave the old
    // parent, here none, and log the refusal.
    root.transform().SetParent(&b.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot put root under b"));
    // An object as its own parent is the shortest loop and is refused in the same way, so b stays
    // under root.
    b.transform().SetParent(&b.transform());
    EXPECT_EQ(&b.transform().parent()->gameObject(), &root);
}

}  // namespace
}  // namespace gemfall::test
