#include "engine/runtime/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/scene_fixture.h"

using namespace Engine;
using namespace EngineTest;

namespace {

class RefTest : public SceneTest {};

// Each way a component can go: its ref is empty from the call on (not only once the frame frees it), and
// a ref to a sibling that stays is untouched.
TEST_F(RefTest, ARefIsEmptyFromTheMomentItsTargetIsDestroyed) {
    struct Case {
        std::string name;
        std::function<void(Object& parent, Recorder& target)> destroy;
    };
    const Case cases[] = {
        {"the component itself", [](Object&, Recorder& target) { target.Destroy(); }},
        {"its object", [](Object&, Recorder& target) { target.GetObject().Destroy(); }},
        {"an object above it", [](Object& parent, Recorder&) { parent.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& parent = scene->Root().AddChild("parent");
        Recorder& target = AddRecorded("target", &parent);
        Recorder& stays = AddRecorded("stays");
        ComponentRef<Recorder> ref = &target;
        ComponentRef<Component> asBase = ref;  // converts to a ref to the base
        ObjectRef object = target.GetObject();
        ObjectRef parentRef = parent;
        ComponentRef<Recorder> other = stays;
        Frames(1);
        ASSERT_EQ(ref.Get(), &target);
        ASSERT_EQ(object.Get(), &target.GetObject());

        c.destroy(parent, target);
        EXPECT_FALSE(ref);
        EXPECT_EQ(asBase.Get(), nullptr);
        EXPECT_EQ(ref.Get(), nullptr) << "before the end of the frame";
        Frames(1);
        EXPECT_EQ(ref.Get(), nullptr) << "after it was freed";
        EXPECT_EQ(other.Get(), &stays);
        if (c.name != "the component itself")
            EXPECT_FALSE(object);
        else
            EXPECT_EQ(object.Get(), &parent.Child(0));
        if (Object* alive = parentRef.Get()) alive->Destroy();  // the third case has freed it already
        stays.GetObject().Destroy();
        Frames(1);
    }
}

TEST_F(RefTest, DormantRemovalAndTheSceneEndingEmptyRefsToo) {
    auto dormant = Object::Create("dormant");
    Object& child = dormant->AddChild("child");
    ObjectRef childRef = child;
    ComponentRef<Recorder> recorder = &child.AddComponent<Recorder>(journal, "child");
    child.Destroy();  // outside a scene: freed at once
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorder);

    ComponentRef<Recorder> live = &AddRecorded("live");
    ObjectRef root = scene->Root();
    scene.reset();
    EXPECT_FALSE(live);
    EXPECT_FALSE(root);
    EXPECT_FALSE(ComponentRef<Recorder>()) << "an empty ref is empty";
}

}  // namespace
