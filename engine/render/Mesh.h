#pragma once
// Triangle meshes. The game builds its meshes procedurally and shares them by name;
// the renderer uploads a mesh when it first draws it and again after MarkChanged().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// GPU buffers of a mesh; only the renderer reads or writes them.
struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t uploadedVersion = 0;
    int indexCount = 0;
    uint32_t context = 0;  // the GL context generation the buffers belong to
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // per vertex; white when empty
    std::vector<uint32_t> triangles;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void RecalculateBounds();
    void RecalculateNormals();  // area-weighted, shared vertices smooth
    // Faces front clockwise when seen from outside (left-handed), as the renderer culls.
    void OrientTrianglesToNormals();
    void MarkChanged() { ++_version; }
    uint64_t version() const { return _version; }

    GpuMesh gpu;  // renderer only
    // Set by the renderer so that dropped meshes free their buffers.
    static std::function<void(const GpuMesh&)> releaseGpu;

private:
    uint64_t _version = 1;
};

struct MergePart {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 matrix{1};
    Color color = Color::white();
};

// Procedural meshes, cached by a name made of their parameters. Each is centred on the
// origin; flat shapes (disc, ring, plane) lie in the x-z plane facing +y.
namespace Meshes {
std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24, bool caps = true,
                               bool inward = false);
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
std::shared_ptr<Mesh> Ring(float innerRadius = 0.4f, float outerRadius = 0.5f, int segments = 32);
std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
// One mesh of several, each moved by its matrix and tinted by its colour (vertex colours).
std::shared_ptr<Mesh> Merge(const std::vector<MergePart>& parts, const std::string& name = "");

// The cache: a mesh under a name, built on first request.
std::shared_ptr<Mesh> Get(const std::string& name, const std::function<std::shared_ptr<Mesh>()>& build);
std::shared_ptr<Mesh> Find(const std::string& name);
void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
int cachedCount();
void ClearCache();
}  // namespace Meshes

}  // namespace engine
