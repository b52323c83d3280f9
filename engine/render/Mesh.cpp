/*
 * Builds procedural meshes and shares them through a cache keyed by shape and parameters. Each
 * shape function clamps its inputs, makes a key and calls Get, which builds only on a miss.
 * Builders add vertices with their normals, join them with triangles in either winding, and end in
 * Finish, which turns the triangles to match the normals and computes the bounds. Callers get the
 * shared cached mesh, so changing one changes it for every holder. Merge bakes several transformed
 * meshes into one.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace engine {

std::function<void(const GpuMesh&)> Mesh::releaseGpu;

Mesh::~Mesh() {
    // The hook is called only for a mesh that has a vertex array and only once a hook is
    // installed, so meshes made without a renderer are destroyed without it.
    if (gpu.vao && releaseGpu) releaseGpu(gpu);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        // An empty mesh gets a zero-size box at the origin, and vertices[0] below is not touched.
        bounds = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The cross product is left at full length, twice the triangle's area, so larger faces
        // weigh more in the shared normal. The direction follows the index order, so winding must
        // be right beforehand.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = Vec3::Normalized(n);
    MarkChanged();
}

void Mesh::OrientTrianglesToNormals() {
    // There must be one normal for each vertex, or the sums below would read past the array.
    if (normals.size() != vertices.size()) return;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        Vector3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the face. A triangle without area gives 0 and is left as
        // it is.
        if (glm::dot(face, n) < 0) std::swap(triangles[i + 1], triangles[i + 2]);
    }
}

namespace Meshes {
namespace {

struct Cache {
    std::mutex m;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes;
};
Cache& C() {
    static Cache* c = new Cache();
    return *c;
}

// Size (1, 2, 3) gives "Box(1,2,3)". %g keeps six significant digits, so sizes that differ only
// beyond those share one mesh.
std::string Key(const char* kind, std::initializer_list<float> params) {
    std::string k = kind;
    k += '(';
    bool first = true;
    for (float p : params) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%g", first ? "" : ",", p);
        k += buf;
        first = false;
    }
    return k + ')';
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    // This is why the builders need not care about winding: the normals they wrote decide which
    // side faces out.
    m->OrientTrianglesToNormals();
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// Growing the three arrays together keeps them the same length, which OrientTrianglesToNormals
// relies on. The returned index is for building triangles.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}
// The corners must go round the quad in order, as the split runs along the diagonal from a to c.
void Quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

// Grid of (rings+1) x (segments+1) vertices joined by quads.
void JoinGrid(Mesh& m, uint32_t start, int rows, int segments) {
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rows lie one after another, segments + 1 vertices each. With start 0 and 3 segments,
            // the cell at r 1, s 0 uses a 4, b 5, c 9 and d 8.
            uint32_t a = start + r * (segments + 1) + s;
            uint32_t b = a + 1;
            uint32_t c = a + (segments + 1) + 1;
            uint32_t d = a + (segments + 1);
            Quad(m, a, b, c, d);
        }
}

void Cap(Mesh& m, float radius, float y, int segments, float normalY) {
    // The cap has its own vertices, even where they meet a side wall, because its normals point
    // along y and a shared vertex could hold only one normal.
    uint32_t centre = AddVertex(m, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // The last rim vertex repeats the first, so the fan closes without wrapping the index.
    for (int s = 0; s <= segments; ++s) {
        float t = 2.f * Mathf::PI * s / segments;
        float c = std::cos(t), sn = std::sin(t);
        AddVertex(m, {radius * c, y, radius * sn}, {0, normalY, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s) m.triangles.insert(m.triangles.end(), {centre, first + s, first + s + 1});
}

}  // namespace

std::shared_ptr<Mesh> Get(const std::string& name, const std::function<std::shared_ptr<Mesh>()>& build) {
    {
        std::lock_guard<std::mutex> lock(C().m);
        if (auto it = C().meshes.find(name); it != C().meshes.end()) return it->second;
    }
    // The build runs without the lock, since the mutex is not recursive and a builder may itself
    // ask for cached meshes.
    auto m = build();
    // A failed build is not cached, so the next call tries again.
    if (!m) return nullptr;
    if (m->name.empty()) m->name = name;
    std::lock_guard<std::mutex> lock(C().m);
    // If another thread stored the same name meanwhile, emplace keeps that mesh and this one is
    // dropped, so all callers share one.
    return C().meshes.emplace(name, m).first->second;
}
std::shared_ptr<Mesh> Find(const std::string& name) {
    std::lock_guard<std::mutex> lock(C().m);
    auto it = C().meshes.find(name);
    return it == C().meshes.end() ? nullptr : it->second;
}
void Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
    std::lock_guard<std::mutex> lock(C().m);
    // Unlike Get, this replaces an existing entry; holders of the old mesh keep it alive.
    C().meshes[name] = std::move(mesh);
}
int cachedCount() {
    std::lock_guard<std::mutex> lock(C().m);
    return static_cast<int>(C().meshes.size());
}
void ClearCache() {
    std::lock_guard<std::mutex> lock(C().m);
    // Meshes still held elsewhere survive. The others are destroyed here under the lock, so the
    // releaseGpu hook must not call back into this cache.
    C().meshes.clear();
}

std::shared_ptr<Mesh> Box(const Vector3& size) {
    std::string name = Key("Box", {size.x, size.y, size.z});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        Vector3 h = size * 0.5f;
        const Vector3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vector3& n : dirs) {
            // Two axes spanning the face.
            Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            Vector3 v = glm::cross(n, u);
            // Each face gets four vertices of its own, 24 in all, so that the edges stay hard.
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (auto& c : corners) {
                // For n (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1). With size (2, 4, 6) the
                // first corner is (1, -1, -1) times (1, 2, 3), or (1, -2, -3).
                Vector3 p = (n + u * c[0] + v * c[1]) * h;
                AddVertex(*m, p, n, {0.5f + 0.5f * c[0], 0.5f + 0.5f * c[1]});
            }
            Quad(*m, base, base + 1, base + 2, base + 3);
        }
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool caps, bool inward) {
    // Clamping comes before the key, so 1 and 3 segments find the same cached mesh.
    segments = std::max(3, segments);
    std::string name = Key("Cylinder", {radius, height, float(segments), caps ? 1.f : 0.f, inward ? 1.f : 0.f});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        // Only the normals are flipped for an inward cylinder; Finish then turns the triangles to
        // follow them, caps included.
        float sign = inward ? -1.f : 1.f;
        uint32_t start = 0;
        for (int r = 0; r <= 1; ++r) {
            float y = (r ? 0.5f : -0.5f) * height;
            // The seam is stored twice, at s 0 and s = segments, so that the texture's u can be 0
            // on one side and 1 on the other.
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * Mathf::PI * s / segments;
                Vector3 n(std::cos(t), 0, std::sin(t));
                AddVertex(*m, {n.x * radius, y, n.z * radius}, n * sign, {float(s) / segments, float(r)});
            }
        }
        JoinGrid(*m, start, 1, segments);
        if (caps) {
            Cap(*m, radius, 0.5f * height, segments, sign);
            Cap(*m, radius, -0.5f * height, segments, -sign);
        }
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    std::string name = Key("Cone", {radius, height, float(segments)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        // The normal's rise is radius over height, which makes it perpendicular to the side:
        // radius 1 and height 2 give (1, 0.5) against an edge of (-1, 2), whose dot product is 0.
        // The lower limit avoids dividing by a zero height.
        float slope = radius / std::max(height, 1e-6f);
        for (int s = 0; s < segments; ++s) {
            float t0 = 2.f * Mathf::PI * s / segments, t1 = 2.f * Mathf::PI * (s + 1) / segments;
            float tm = 0.5f * (t0 + t1);
            auto normal = [&](float t) { return Vec3::Normalized({std::cos(t), slope, std::sin(t)}); };
            uint32_t a = AddVertex(*m, {radius * std::cos(t0), -0.5f * height, radius * std::sin(t0)}, normal(t0),
                                   {float(s) / segments, 0});
            uint32_t b = AddVertex(*m, {radius * std::cos(t1), -0.5f * height, radius * std::sin(t1)}, normal(t1),
                                   {float(s + 1) / segments, 0});
            // Each segment has its own tip vertex, because the normal there must follow the middle
            // angle of that segment.
            uint32_t c = AddVertex(*m, {0, 0.5f * height, 0}, normal(tm), {(s + 0.5f) / segments, 1});
            m->triangles.insert(m->triangles.end(), {a, b, c});
        }
        Cap(*m, radius, -0.5f * height, segments, -1.f);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    // One ring would leave just the two poles and no surface between them.
    rings = std::max(2, rings);
    std::string name = Key("Sphere", {radius, float(segments), float(rings)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        for (int r = 0; r <= rings; ++r) {
            // phi runs from the top pole to the bottom one. The pole rows shrink to a point, so
            // one triangle of each quad beside them has practically no area.
            float phi = Mathf::PI * r / rings;
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * Mathf::PI * s / segments;
                Vector3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
                AddVertex(*m, n * radius, n, {float(s) / segments, 1.f - float(r) / rings});
            }
        }
        JoinGrid(*m, 0, rings, segments);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // A height below two radii would pull the half spheres through each other, so it is raised
    // until they at least meet.
    height = std::max(height, 2.f * radius);
    std::string name = Key("Capsule", {radius, height, float(segments), float(rings)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        // This is half the straight part: radius 0.5 and height 2 leave 0.5 on each side of the
        // centre.
        float half = 0.5f * height - radius;
        int rows = 0;
        for (int hemi = 0; hemi < 2; ++hemi)
            for (int r = 0; r <= rings; ++r, ++rows) {
                // The equator comes twice, as the last row of the upper half and the first of the
                // lower one. The strip between these two rows is the straight wall.
                float phi = 0.5f * Mathf::PI * (hemi + float(r) / rings);
                float offset = hemi == 0 ? half : -half;
                for (int s = 0; s <= segments; ++s) {
                    float t = 2.f * Mathf::PI * s / segments;
                    Vector3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
                    Vector3 p = n * radius + Vector3(0, offset, 0);
                    AddVertex(*m, p, n, {float(s) / segments, 0.5f + p.y / height});
                }
            }
        // One strip joins each pair of neighbouring rows: 1 ring gives 4 rows and 3 strips.
        JoinGrid(*m, 0, rows - 1, segments);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Disc(float radius, int segments) {
    segments = std::max(3, segments);
    std::string name = Key("Disc", {radius, float(segments)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        // The normal points up, so the disc has a single face, visible from +y when back faces are
        // culled.
        Cap(*m, radius, 0, segments, 1.f);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Ring(float inner, float outer, int segments) {
    segments = std::max(3, segments);
    std::string name = Key("Ring", {inner, outer, float(segments)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        for (int r = 0; r <= 1; ++r) {
            float rad = r ? outer : inner;
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * Mathf::PI * s / segments;
                // The texture's v is 0 on the inner circle and 1 on the outer one, while u runs
                // round the ring.
                AddVertex(*m, {rad * std::cos(t), 0, rad * std::sin(t)}, {0, 1, 0}, {float(s) / segments, float(r)});
            }
        }
        JoinGrid(*m, 0, 1, segments);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    std::string name = Key("Plane", {width, depth, float(subdivisions)});
    return Get(name, [&] {
        auto m = std::make_shared<Mesh>(name);
        int n = subdivisions;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) {
                float u = float(x) / n, v = float(z) / n;
                // Subtracting 0.5 centres the plane on the origin. With 2 subdivisions there are 9
                // vertices and 4 quads.
                AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
            }
        JoinGrid(*m, 0, n, n);
        return Finish(m);
    });
}

std::shared_ptr<Mesh> Merge(const std::vector<MergePart>& parts, const std::string& name) {
    auto build = [&] {
        auto m = std::make_shared<Mesh>(name);
        for (const auto& part : parts) {
            if (!part.mesh) continue;
            const Mesh& src = *part.mesh;
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling,
            // where the matrix itself would tilt them. It needs a matrix that can be inverted.
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(part.matrix)));
            for (size_t i = 0; i < src.vertices.size(); ++i) {
                m->vertices.push_back(Vector3(part.matrix * Vector4(src.vertices[i], 1.f)));
                // Missing attributes are filled with defaults, up for a normal, zero for a UV and
                // white for a colour, so the merged arrays stay the same length.
                m->normals.push_back(i < src.normals.size() ? Vec3::Normalized(nm * src.normals[i]) : Vector3(0, 1, 0));
                m->uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2(0));
                Color c = i < src.colors.size() ? src.colors[i] : Color::white();
                m->colors.push_back(c * part.color);
            }
            // A mirroring matrix turns faces inside out; keep them facing out.
            bool mirrored = glm::determinant(glm::mat3(part.matrix)) < 0;
            for (size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
                // Source indices count from 0 in their own mesh, so base moves them past the parts
                // already added. Mirrored along x, a triangle 0, 1, 2 is stored as 0, 2, 1.
                m->triangles.push_back(base + src.triangles[i]);
                m->triangles.push_back(base + src.triangles[i + (mirrored ? 2 : 1)]);
                m->triangles.push_back(base + src.triangles[i + (mirrored ? 1 : 2)]);
            }
        }
        // Finish is not used here, so the winding comes from the source meshes alone.
        m->RecalculateBounds();
        m->MarkChanged();
        return m;
    };
    // Without a name each call builds a new, uncached mesh. With one, the name is the whole key:
    // if it is already cached, parts is ignored, so different part lists need different names.
    if (name.empty()) return build();
    return Get(name, build);
}

}  // namespace Meshes
}  // namespace engine
