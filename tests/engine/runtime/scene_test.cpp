/*
 * Pins down when a scene calls the lifecycle methods of its components and how the object tree
 * reacts to changes, including changes made from inside those calls. Recorder components write
 * lines such as "a:Awake" into the fixture's journal, Frames runs the scene forward, and Take
 * hands over the lines gathered since the last Take and leaves the journal empty. The order of
 * Frames and Take therefore decides which calls an expectation covers, and a bare Take drops the
 * lines of the setup. The ObjectTree tests build trees by hand instead, to check moves, sibling
 * order and component lookup without the fixture.
 */
#include "engine/runtime/scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/log.h"
#include "engine/runtime/object_template.h"
#include "tests/support/scene_fixture.h"

using namespace Engine;
using namespace EngineTest;

namespace {

class LifecycleTest : public SceneTest {};

TEST_F(LifecycleTest, ADormantTreeGoesLiveWhenAddedAndRunsTheWholeLifeInOrder) {
    auto root = Object::Create("a");
    root->AddComponent<Recorder>(journal, "a");
    root->AddChild("b").AddComponent<Recorder>(journal, "b");
    EXPECT_TRUE(journal.empty()) << "a tree outside a scene is dormant";

    // The calls go object by object with the parent first, so a is awake and enabled before b
    // awakes. The move leaves root empty, which is why the object is fetched again through the
    // scene's root below.
    scene->Add(std::move(root));
    EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

    // Start waits for the first frame. There every Start runs before the first Update, and every
    // Update before the first LateUpdate.
    Frames(1);
    EXPECT_EQ(Take(),
              (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));

    // This reference is good only until the frame that carries out the destroy; after that only
    // the root's child count is checked.
    Object& a = scene->Root().Child(0);
    a.Destroy();
    EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
    EXPECT_EQ(scene->Root().ChildCount(), 1u);
    Frames(1);
    // There is no Update line, because an object destroyed before the frame is passed over.
    // OnDisable runs through the whole subtree before the first OnDestroy, so a component being
    // destroyed finds its subtree already disabled.
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
    EXPECT_EQ(scene->Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, ActivationFollowsTheParents) {
    Object& parent = scene->Root().AddChild("parent");
    // The parent has to be off before the child is added, since a component added to a live,
    // active object awakes at once.
    parent.SetActive(false);
    Recorder& child = AddRecorded("child", &parent);
    Object& inner = child.GetObject().AddChild("inner");
    inner.SetActive(false);
    inner.AddComponent<Recorder>(journal, "inner");
    EXPECT_TRUE(journal.empty()) << "nothing awakes below an inactive parent";
    EXPECT_FALSE(child.GetObject().ActiveInHierarchy());
    EXPECT_TRUE(child.GetObject().ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"child:Awake", "child:OnEnable"})) << "inner stays off by its own flag";
    // This frame uses up child's Start, so that a second Start further down would show up as an
    // error.
    Frames(1);
    Take();

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"child:OnDisable"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    inner.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"child:OnEnable", "inner:Awake", "inner:OnEnable"})) << "Awake only once";
    Frames(1);
    // The pending Start of inner comes even before child's Update, although child stands higher in
    // the tree: Starts are a pass of their own ahead of all Updates.
    EXPECT_EQ(Take(), (Journal{"inner:Start", "child:Update", "inner:Update", "child:LateUpdate",
                               "inner:LateUpdate"}))
        << "Start only once";
}

TEST_F(LifecycleTest, ADisabledComponentAwakesButIsNotEnabledOrStartedUntilSwitchedOn) {
    auto object = Object::Create("a");
    auto& recorder = object->AddComponent<Recorder>(journal, "a");
    // Switching off has to come before Add, which would otherwise enable the component. The
    // reference stays good across the move, as only the pointer to the object changes hands.
    recorder.SetEnabled(false);
    scene->Add(std::move(object));
    Frames(2);
    EXPECT_EQ(Take(), (Journal{"a:Awake"}));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());

    // Each switch leaves its own line rather than being folded into the final state, while Start
    // still comes once, in the frame.
    recorder.SetEnabled(true);
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(),
              (Journal{"a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentsThatNeverAwokeGetNoCalls) {
    Object& hidden = scene->Root().AddChild("hidden");
    // Switched off before it gets its component, so the Recorder never awakes and has nothing to
    // undo when it is destroyed.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(journal, "hidden");
    Recorder& shown = AddRecorded("shown");
    Frames(1);
    Take();

    hidden.Destroy();
    shown.Destroy();  // the component alone: its object stays
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"shown:OnDisable", "shown:OnDestroy"}));
    ASSERT_EQ(scene->Root().ChildCount(), 1u);
    EXPECT_EQ(scene->Root().Child(0).Name(), "shown");
    EXPECT_EQ(scene->Root().Child(0).ComponentCount(), 0u);
}

TEST_F(LifecycleTest, EndingTheSceneDisablesAndDestroysEverything) {
    AddRecorded("a");
    // b awakes and is enabled on being added, then disabled here. So when the scene ends it gets
    // no second OnDisable, but it does get OnDestroy because it had awoken.
    AddRecorded("b").SetEnabled(false);
    Frames(1);
    Take();
    scene.reset();
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Recorder& a = AddRecorded("a");
    AddRecorded("b");
    a.OnUpdate = [] { throw std::runtime_error("broken"); };
    Take();
    LogCapture log;
    Frames(1);
    // "a:Update" is in the journal although the hook throws, so the line is written before the
    // hook runs. The exception costs a neither its own LateUpdate nor b its Update.
    EXPECT_EQ(Take(),
              (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Exception in Update of \"a\": broken"}));
}

// Changes made while Update runs.
class TraversalTest : public SceneTest {
  protected:
    // Leaves four started siblings, a to d, at indices 0 to 3 and an empty journal, so a test sees
    // only the calls it causes.
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* name : {"a", "b", "c", "d"}) recorders.push_back(&AddRecorded(name));
        Frames(1);
        Take();
    }
    // Keeps the Start and Update lines and drops the rest for good, as Take has already emptied
    // the journal. The colon in the suffix matters: "a:LateUpdate" ends with "Update" but not with
    // ":Update".
    Journal Updates() {
        Journal updates;
        for (auto& line : Take())
            if (line.ends_with(":Update") || line.ends_with(":Start")) updates.push_back(line);
        return updates;
    }
    Object& ObjectOf(int index) { return recorders[index]->GetObject(); }
    // The scene owns these components. An entry must not be used after the frame that removes its
    // object.
    std::vector<Recorder*> recorders;
};

TEST_F(TraversalTest, ObjectsAddedDuringUpdateWakeAtOnceAndStartInTheNextFrame) {
    recorders[0]->OnUpdate = [&] {
        recorders[0]->OnUpdate = nullptr;
        AddRecorded("new");
    };
    Frames(1);
    // The new object awakes in the middle of a's Update, hence before b's. It has not started yet,
    // so it gets neither Update nor LateUpdate in this frame.
    EXPECT_EQ(Take(), (Journal{"a:Update", "new:Awake", "new:OnEnable", "b:Update", "c:Update", "d:Update",
                               "a:LateUpdate", "b:LateUpdate", "c:LateUpdate", "d:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Updates(),
              (Journal{"new:Start", "a:Update", "b:Update", "c:Update", "d:Update", "new:Update"}));
}

TEST_F(TraversalTest, ObjectsDestroyedOrDeactivatedBeforeTheirTurnAreSkipped) {
    recorders[0]->OnUpdate = [&] {
        recorders[0]->OnUpdate = nullptr;
        ObjectOf(1).Destroy();
        ObjectOf(2).SetActive(false);
    };
    Frames(1);
    // The two take effect at different times: c is disabled on the spot, inside a's Update, while
    // b is merely passed over and gets its OnDisable and OnDestroy after the last LateUpdate.
    EXPECT_EQ(Take(), (Journal{"a:Update", "c:OnDisable", "d:Update", "a:LateUpdate", "d:LateUpdate",
                               "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(TraversalTest, ReorderingDuringUpdateNeitherSkipsNorRepeats) {
    // a moves itself to the front, b moves d before c, c moves a below d: every one still updates once.
    recorders[0]->OnUpdate = [&] { ObjectOf(0).MoveToFront(); };
    // Traced through: a is already in front, so the order stays a, b, c, d; b's hook makes it a,
    // b, d, c; c's hook then leaves b, d with a below it, c. The running pass still visits a, b,
    // c, d.
    recorders[1]->OnUpdate = [&] { ObjectOf(3).SetSiblingIndex(ObjectOf(2).SiblingIndex()); };
    recorders[2]->OnUpdate = [&] { ObjectOf(0).SetParent(ObjectOf(3)); };
    Frames(1);
    EXPECT_EQ(Updates(), (Journal{"a:Update", "b:Update", "c:Update", "d:Update"}));
    // The next frame walks the new order: b, d (with a below it), c.
    recorders[0]->OnUpdate = recorders[1]->OnUpdate = recorders[2]->OnUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(Updates(), (Journal{"b:Update", "d:Update", "a:Update", "c:Update"}));
}

TEST_F(TraversalTest, DestroysCausedByOnDestroyAreFinishedInTheSameFrame) {
    // The hook runs while a is being torn down, after b has had its Update and LateUpdate. The
    // teardown has to look again for newly destroyed objects, or b would linger until the next
    // frame.
    recorders[0]->OnDestroyed = [&] { ObjectOf(1).Destroy(); };
    ObjectOf(0).Destroy();
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"b:Update", "c:Update", "d:Update", "b:LateUpdate", "c:LateUpdate",
                               "d:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    ASSERT_EQ(scene->Root().ChildCount(), 2u);
    EXPECT_EQ(scene->Root().Child(0).Name(), "c");
}

TEST_F(TraversalTest, AChildMovedOutOfADestroyedParentIsDestroyedWithIt) {
    Recorder& child = AddRecorded("child", &ObjectOf(0));
    Frames(1);
    ObjectOf(0).Destroy();
    // The mark was set on the whole subtree when a was destroyed, so moving the child to b does
    // not save it. b itself is unharmed, which leaves b, c and d under the root.
    child.GetObject().SetParent(ObjectOf(1));
    EXPECT_TRUE(child.IsBeingDestroyed());
    Frames(1);
    EXPECT_EQ(ObjectOf(1).ChildCount(), 0u);
    EXPECT_EQ(scene->Root().ChildCount(), 3u);
}

TEST(ObjectTree, MovesThatWouldBreakTheTreeAreRefused) {
    LogCapture log;
    auto root = Object::Create("root");
    Object& child = root->AddChild("child");
    Object& grandchild = child.AddChild("grandchild");
    child.SetParent(grandchild);
    root->SetParent(child);
    Scene scene;
    grandchild.SetParent(scene.Root());
    // A refused move logs one error and changes nothing, so the lines stand in the order of the
    // calls and both parents are as before.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"\"child\" cannot be moved below itself",
                                        "\"root\" cannot be moved: it is a root object",
                                        "\"grandchild\" cannot be moved into another scene or tree"}));
    EXPECT_EQ(grandchild.Parent(), &child);
    EXPECT_EQ(child.Parent(), root.get());

    // Outside a scene a destroyed child goes at once.
    grandchild.Destroy();
    EXPECT_EQ(child.ChildCount(), 0u);
}

TEST(ObjectTree, SiblingIndexIsClampedAndGetComponentFindsByKind) {
    auto root = Object::Create("root");
    for (const char* name : {"a", "b", "c"}) root->AddChild(name);
    // 99 is clamped to the last place: a, b, c becomes b, c, a. The next two moves ask for places
    // that b and a already hold, so they must change nothing.
    root->Child(0).SetSiblingIndex(99);
    root->Child(0).MoveToFront();
    root->Child(2).MoveToBack();
    std::string order;
    for (std::size_t i = 0; i < root->ChildCount(); ++i) order += root->Child(i).Name();
    EXPECT_EQ(order, "bca");
    EXPECT_EQ(root->Child(1).SiblingIndex(), 1u);

    Journal journal;
    auto& first = root->AddComponent<Recorder>(journal, "first");
    root->AddComponent<Recorder>(journal, "second");
    // With two components of the same kind, the one added first is returned.
    EXPECT_EQ(root->GetComponent<Recorder>(), &first);
    struct Other : Component {};
    EXPECT_EQ(root->GetComponent<Other>(), nullptr);
    std::vector<Recorder*> all;
    root->GetComponents(all);
    EXPECT_EQ(all.size(), 2u);
}

// A template is a builder; components wired inside it point into their own instance.
class Counter : public Component {
  public:
    // Does not own the object; it is a child in the same tree and lives as long as that tree.
    Object* Label = nullptr;
};

std::unique_ptr<Object> BuildCounter() {
    auto root = Object::Create("Counter");
    auto& counter = root->AddComponent<Counter>();
    counter.Label = &root->AddChild("Label");
    return root;
}

TEST_F(LifecycleTest, TemplatesBuildIndependentInstances) {
    const ObjectTemplate counterTemplate(BuildCounter);
    Object& first = counterTemplate.Instantiate(scene->Root());
    Object& second = counterTemplate.Instantiate(scene->Root());
    // If both instances shared one tree, or the second were a plain copy of the first, a Label
    // would point at the other instance's child.
    EXPECT_EQ(first.GetComponent<Counter>()->Label, &first.Child(0));
    EXPECT_EQ(second.GetComponent<Counter>()->Label, &second.Child(0));
    EXPECT_TRUE(first.GetComponent<Counter>()->IsActiveAndEnabled());
}

}  // namespace

namespace {

// Writes to Ended on destruction only if a test has set it. The probe in the second scene below
// keeps its null, which matters because that scene is destroyed after the list.
struct ServiceProbe {
    int Value = 0;
    std::vector<std::string>* Ended = nullptr;
    ~ServiceProbe() {
        if (Ended) Ended->push_back("service");
    }
};

TEST_F(LifecycleTest, ServicesAreOnePerSceneAndOutliveTheTree) {
    ServiceProbe& counter = scene->Service<ServiceProbe>();
    ++counter.Value;
    EXPECT_EQ(&scene->Service<ServiceProbe>(), &counter);
    EXPECT_EQ(scene->Service<ServiceProbe>().Value, 1);
    EXPECT_EQ(scene->Service<std::string>(), "") << "another type is another service";
    Scene other;
    EXPECT_EQ(other.Service<ServiceProbe>().Value, 0) << "each scene has its own";

    std::vector<std::string> ended;
    counter.Ended = &ended;
    Recorder& user = AddRecorded("user");
    Scene* ending = scene.get();  // reset() clears the pointer before the scene's destructor runs
    user.OnDestroyed = [&] {
        ended.push_back("user sees " + std::to_string(ending->Service<ServiceProbe>().Value));
    };
    scene.reset();
    // A service that was gone and made afresh during the teardown would report 0, so the 1 shows
    // that the original was still there when the tree was destroyed.
    EXPECT_EQ(ended, (std::vector<std::string>{"user sees 1", "service"}));
}

}  // namespace
