// Searches of the framework over the engine's object tree; they need only the engine runtime.
#include "framework/engine_utility/scene_tree_utility.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using Denovra::Utility::SceneTreeUtility;

namespace {

// The tag is a single letter, so a search result can be compared as one string that shows both
// which components were found and in what order.
struct Named : Component {
    explicit Named(std::string tag) : Tag(std::move(tag)) {}
    std::string Tag;
};
struct Barrier : Component {};

std::string Tags(const std::vector<Named*>& found) {
    std::string tags;
    for (auto* component : found) tags += component->Tag;
    return tags;
}

// root(a) ─ x(b, c) ─ y(d)       y is inactive
//        └─ z(Barrier, e) ─ w(f)
class SceneTreeUtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root->AddComponent<Named>("a");
        // The order in which components and children are added here is the order that the searches
        // are expected to report.
        Object& x = root->AddChild("x");
        x.AddComponent<Named>("b");
        x.AddComponent<Named>("c");
        Object& y = x.AddChild("y");
        y.AddComponent<Named>("d");
        y.SetActive(false);
        Object& z = root->AddChild("z");
        z.AddComponent<Barrier>();
        z.AddComponent<Named>("e");
        z.AddChild("w").AddComponent<Named>("f");
    }
    std::unique_ptr<Object> root = Object::Create("root");
};

TEST_F(SceneTreeUtilityTest, FindAllWalksOwnComponentsThenChildrenInOrderIncludingInactiveOnes) {
    EXPECT_EQ(Tags(SceneTreeUtility::FindAllComponents<Named>(*root)), "abcdef");
    // This overload appends to a list owned by the caller. The search starts with the given
    // object's own components, so x gives b and c before the d of its inactive child.
    std::list<Named*> list;
    SceneTreeUtility::FindAllComponents(root->Child(0), list);
    EXPECT_EQ(Tags({list.begin(), list.end()}), "bcd");
    EXPECT_EQ(SceneTreeUtility::FindFirstComponent<Named>(root->Child(1).Child(0))->Tag, "f");
    // The only Barrier sits on z, outside the subtree of x, so the search ends with null.
    EXPECT_EQ(SceneTreeUtility::FindFirstComponent<Barrier>(root->Child(0)), nullptr);
}

TEST_F(SceneTreeUtilityTest, AStoppingComponentKeepsItsObjectAndSubtreeOut) {
    // The Barrier on z hides e, which is on the same object, and f, which is on its child. The
    // start object is held to the same rule, so a search from z finds nothing.
    EXPECT_EQ(Tags(SceneTreeUtility::FindAllComponents<Named, Barrier>(*root)), "abcd");
    EXPECT_TRUE((SceneTreeUtility::FindAllComponents<Named, Barrier>(root->Child(1)).empty()));
}

TEST_F(SceneTreeUtilityTest, FindChildRecursivePrefersADirectChildOverADeeperOne) {
    root->Child(0).AddChild("target");  // grandchild, found first depth first
    Object& direct = root->AddChild("target");
    // A plain depth-first walk would enter x first and return its grandchild. Getting the direct
    // child back shows that a whole level of children is compared by name before the search goes
    // deeper.
    EXPECT_EQ(SceneTreeUtility::FindChildRecursive(*root, "target"), &direct);
    EXPECT_EQ(SceneTreeUtility::FindChildRecursive(*root, "w"), &root->Child(1).Child(0));
    EXPECT_EQ(SceneTreeUtility::FindChildRecursive(*root, "root"), nullptr)
        << "the parent itself is not searched";
}

TEST(SceneTreeUtility, LinkedListsKeepOrder) {
    auto list = SceneTreeUtility::ToLinkedList(std::vector<int>{1, 2});
    // AddRange appends to the existing list, so 3 and 4 follow the 1 and 2 already there.
    SceneTreeUtility::AddRange(list, std::vector<int>{3, 4});
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
