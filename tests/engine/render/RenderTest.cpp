/*
 * Checks the render side of the engine without opening a window: camera projection, visibility
 * callbacks, generated meshes, materials, particles and sprites. The fixture resets the frame loop
 * and the screen before a test, then the test builds its own objects and reads results straight
 * from the components. Time moves through Frames, so visibility changes and particle ages depend
 * on how many steps were run. Camera, mesh and material checks need no frame at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

using namespace engine;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        FrameLoop::Reset();
        Log::SetConsole(true);
    }
    // Runs n frames of 1/30 s each, so 30 calls make one second of game time; the particle test
    // counts its burst times in these steps.
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(1.0 / 30);
    }
    // The position is set before LookAt, because the viewing direction is taken from where the
    // object stands at that moment. The visibility test drops the returned pointer, so there the
    // camera has to be found by the engine itself.
    static Camera* MakeCamera(const Vector3& at, const Vector3& lookAt) {
        auto* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position(at);
        go->transform()->LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
};

namespace {
class VisibilityProbe : public MonoBehaviour {
public:
    // Callbacks are kept in order, so a test can check both the latest change and that no extra
    // one was sent.
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};
}  // namespace

TEST_F(RenderTest, CameraProjectsAndUnprojects) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The camera looks straight at this point, so it lands in the middle of the viewport; z is the
    // distance along the view, 0 - (-10) = 10.
    Vector3 v = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10.f, 1e-4f);
    // +x is right and +y is up on the screen.
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 0}).y, 0.5f);
    // The top edge of a 60 degree view at 10 m is tan(30) * 10 up.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, std::tan(30.f * Mathf::Deg2Rad) * 10.f, 0}).y, 1.f, 1e-4f);
    // The z of a screen point carries the depth, here 3 - (-10) = 13. ScreenToWorldPoint needs it
    // to find the one point along the pixel's ray that was projected.
    Vector3 s = cam->WorldToScreenPoint({2, -1, 3});
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 2, 1e-3f);
    EXPECT_NEAR(back.y, -1, 1e-3f);
    EXPECT_NEAR(back.z, 3, 1e-3f);
    // This is the middle of a 540 by 960 screen, so the ray runs straight along the viewing
    // direction, +z.
    Ray r = cam->ScreenPointToRay({270, 480, 0});
    EXPECT_NEAR(r.direction.z, 1.f, 1e-5f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0.f);

    cam->orthographic = true;
    // The orthographic size is half the visible height, so y = 5 is the top edge. Half the width
    // follows from the aspect: 5 * 540 / 960 = 2.8125.
    cam->orthographicSize = 5;
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 0}).y, 1.f, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({5.f * 540.f / 960.f, 0, 0}).x, 1.f, 1e-5f);
}

TEST_F(RenderTest, VisibilityFollowsTheMainCameraHeadless) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    auto* go = GameObject::Create("Thing");
    auto* probe = go->AddComponent<VisibilityProbe>();
    auto* r = MeshRenderer::Add(go, Meshes::Box(), Material::Create("Standard"));
    // Visibility is worked out as part of a frame, so a moved or scaled object needs one more
    // frame before its callback can be checked.
    Frames(1);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(r->isVisible());
    Frames(3);
    EXPECT_EQ(probe->events.size(), 1u);  // no repeats while it stays in view
    go->transform()->set_position({0, 0, -30});  // behind the camera
    Frames(1);
    EXPECT_EQ(probe->events.back(), "invisible");
    go->transform()->set_position({0, 0, 5});
    Frames(1);
    EXPECT_EQ(probe->events.back(), "visible");
    // Far to the side, but its box still reaches into the view: visible.
    go->transform()->set_localScale({1, 1, 1});
    // At depth 15 the view reaches about tan(30) * 15 * 540 / 960 = 4.9 to the side, while the
    // unit box starts at x = 19.5. Scaled by 40 it spans x from 0 to 40 and overlaps the view,
    // although its centre has not moved.
    go->transform()->set_position({20, 0, 5});
    Frames(1);
    EXPECT_EQ(probe->events.back(), "invisible");
    go->transform()->set_localScale({40, 1, 1});
    Frames(1);
    EXPECT_EQ(probe->events.back(), "visible");
    // Switching the renderer off makes it invisible.
    r->set_enabled(false);
    // No frame runs in between: disabling the renderer sends the callback at once.
    EXPECT_EQ(probe->events.back(), "invisible");
    // Three visible and three invisible events, strictly in turn.
    EXPECT_EQ(probe->events.size(), 6u);
}

TEST_F(RenderTest, ProceduralMeshesAreClosedOutwardAndCached) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    // The expected sizes are full extents: a radius of 0.5 gives 1 in x and z, and the capsule's
    // height of 2 includes its caps. Sixteen segments divide by four, so vertices can lie on both
    // the x and z axes and the round shapes reach their full diameter.
    const Case cases[] = {
        {"box", Meshes::Box({2, 1, 3}), {2, 1, 3}},
        {"cylinder", Meshes::Cylinder(0.5f, 2.f, 16), {1, 2, 1}},
        {"cone", Meshes::Cone(0.5f, 1.f, 16), {1, 1, 1}},
        {"sphere", Meshes::Sphere(1.f, 16, 12), {2, 2, 2}},
        {"capsule", Meshes::Capsule(0.5f, 2.f, 16, 6), {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_NEAR(m.bounds.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(m.bounds.size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(m.bounds.size().z, c.size.z, 1e-4f);
        // Stops the test here, since the loop below reads three indices at a time and would run
        // past the end on a leftover one.
        ASSERT_EQ(m.triangles.size() % 3, 0u);
        // Every face of these convex shapes looks away from the centre, with the winding the renderer culls by.
        float signedVolume = 0;
        for (size_t i = 0; i < m.triangles.size(); i += 3) {
            Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], d = m.vertices[m.triangles[i + 2]];
            Vector3 n = glm::cross(b - a, d - a);
            // A triangle collapsed to a line or point has no usable normal, so it says nothing
            // about direction.
            if (glm::length(n) < 1e-8f) continue;
            EXPECT_GE(glm::dot(n, (a + b + d) / 3.f), -1e-5f) << "triangle " << i / 3;
            // Adds the signed volume of the tetrahedron between the origin and this face. Over a
            // closed outward mesh the sum is the enclosed volume, 2 * 1 * 3 = 6 for the box;
            // reversed winding would make it negative.
            signedVolume += glm::dot(a, glm::cross(b, d)) / 6.f;
        }
        EXPECT_GT(signedVolume, 0.f);
    }
    // Shared pointers compare by address, so this proves the cache returned the very same object.
    // A change made to such a mesh is therefore seen by its other users.
    EXPECT_EQ(Meshes::Box({2, 1, 3}), cases[0].mesh);  // same parameters, same mesh
    EXPECT_NE(Meshes::Box({2, 1, 4}), cases[0].mesh);
    auto inward = Meshes::Cylinder(1.f, 2.f, 16, false, true);
    // Taking away the vertex's own height leaves the vector from the axis to the wall; a normal
    // facing inward points against it.
    EXPECT_LT(glm::dot(inward->normals[0], inward->vertices[0] - Vector3(0, inward->vertices[0].y, 0)), 0.f);

    // The boxes span x from 2.5 to 3.5 and from -0.5 to 0.5, which gives the merged width of 4.
    // The first vertex colour comes from the first part in the list.
    auto merged = Meshes::Merge({{Meshes::Box(), glm::translate(Matrix4x4(1), Vector3(3, 0, 0)), Color::red()},
                                 {Meshes::Box(), Matrix4x4(1), Color::white()}});
    EXPECT_EQ(merged->vertexCount(), 2 * Meshes::Box()->vertexCount());
    EXPECT_NEAR(merged->bounds.size().x, 4.f, 1e-5f);
    EXPECT_EQ(merged->colors.front(), Color::red());
}

TEST_F(RenderTest, MaterialsInstanceAndOverride) {
    auto shared = Material::Create("Standard", Color::red());
    auto* a = MeshRenderer::Add(GameObject::Create("A"), Meshes::Box(), shared);
    auto* b = MeshRenderer::Add(GameObject::Create("B"), Meshes::Box(), shared);
    // Calling material() gives this renderer its own copy, so the write does not reach b. Going
    // through sharedMaterial would recolour both.
    a->material()->color = Color::blue();  // a's own copy
    EXPECT_EQ(b->sharedMaterial->color, Color::red());
    EXPECT_EQ(a->drawColor(), Color::blue());
    // The override changes what b draws with but leaves the material alone, so clearing it brings
    // back the shared red.
    b->SetColorOverride(Color::green());
    EXPECT_EQ(b->drawColor(), Color::green());
    EXPECT_EQ(shared->color, Color::red());
    b->ClearColorOverride();
    EXPECT_EQ(b->drawColor(), Color::red());
    shared->SetFloat("_Alpha", 0.25f);
    EXPECT_FLOAT_EQ(shared->Clone()->GetFloat("_Alpha"), 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Missing", 7.f), 7.f);
    // The capture has to exist before the lookup, or the warning would be missed.
    LogCapture log;
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    EXPECT_TRUE(log.Contains("No/Such/Shader", LogLevel::Warning));
    EXPECT_EQ(Material::Create("Quobix/UI/Additive")->blendMode, BlendMode::Additive);
}

TEST_F(RenderTest, ParticlesEmitBurstAndDie) {
    auto* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Stopped first, so that Play starts a run with all the settings below in place.
    ps->Stop(true);
    ps->loop = false;
    ps->duration = 1.f;
    ps->rateOverTime = 0;
    ps->startLifetime = 0.5f;
    // Pairs of start time and particle count. With a rate of 0 these bursts are the sole source of
    // particles during the run.
    ps->bursts = {{0.f, 12}, {0.6f, 5}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    // Nineteen frames in total is about 0.63 s: the first burst lived until 0.5 s, the second came
    // at 0.6 s.
    Frames(18);  // past 0.6 s: the first burst is gone, the second is out
    EXPECT_EQ(ps->particleCount(), 5);
    // Now at about 1.63 s, past both the 1 s duration and the second burst's end near 1.1 s, so
    // the system counts as finished.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Emit adds particles at once, even after the run has ended and without a frame.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->maxParticles = 4;
    // Three are alive and the limit is 4, so the count stops there instead of reaching 13.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(RenderTest, SpriteRendererIsASpriteSizedQuad) {
    auto* go = GameObject::Create("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sr->mesh(), nullptr);  // nothing to draw yet
    sr->set_sprite(Sprite::Circle(64));
    sr->set_color({1, 0, 0, 0.5f});
    // The 64 pixel circle becomes a quad 0.64 units wide, which is 100 pixels to a unit.
    Mesh* quad = sr->mesh();
    ASSERT_NE(quad, nullptr);
    EXPECT_NEAR(quad->bounds.size().x, 0.64f, 1e-5f);
    EXPECT_NEAR(quad->bounds.size().y, 0.64f, 1e-5f);
    EXPECT_EQ(sr->drawColor(), Color(1, 0, 0, 0.5f));
    // The second Circle(64) call yields the same texture as the first, so equal sizes share it.
    EXPECT_EQ(sr->sharedMaterial->mainTexture, Sprite::Circle(64)->texture);
    EXPECT_EQ(sr->sharedMaterial->blendMode, BlendMode::Transparent);
    EXPECT_EQ(MeshRenderer::all().back(), sr);
}
