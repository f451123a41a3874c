/*
 * Reads meshes from JSON, written inline or kept in a file, and checks them before they are handed
 * out as const. Both forms go through parse, so a mesh from here has whole triangles, indices
 * inside its vertices and either no colours or one per vertex. Those from files are also named and
 * cached under their resolved path.
 */
#include "platform/render/mesh.hpp"

#include <fstream>
#include <stdexcept>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

namespace {

std::shared_ptr<Mesh> parse(const Json& j, const LoadContext& ctx) {
    if (!j.is_object() || !j.contains("vertices") || !j.contains("triangles"))
        ctx.fail("a mesh has vertices and triangles");
    auto m = std::make_shared<Mesh>();
    m->vertices = FieldCodec<std::vector<Vec2>>::read(j["vertices"], ctx);
    m->triangles = FieldCodec<std::vector<int>>::read(j["triangles"], ctx);
    if (j.contains("colors")) m->colors = FieldCodec<std::vector<Color>>::read(j["colors"], ctx);
    if (m->triangles.size() % 3 != 0) ctx.fail("triangles must come in threes");
    // Drawing indexes the vertices without looking again, so a bad index has to stop here: with 4
    // vertices, 3 passes and 4 fails.
    for (int i : m->triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= m->vertices.size())
            ctx.fail("triangle index outside the vertices");
    if (!m->colors.empty() && m->colors.size() != m->vertices.size()) ctx.fail("one colour per vertex");
    return m;
}

}  // namespace

MeshPtr Mesh::load(const std::string& file) {
    static AssetCache<std::string, MeshPtr> cache;
    const std::string path = assetPath(file).string();
    // Looked up before the file is opened, so a hit costs no parsing.
    if (const auto* cached = cache.find(path)) return *cached;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read mesh '" + path + "'");
    LoadContext ctx;
    ctx.file = file;
    auto m = parse(parseContentJson(in, file), ctx);
    m->name = file;
    return cache.put(path, m);
}

MeshPtr FieldCodec<MeshPtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object()) return parse(j, ctx);
    const std::string file = FieldCodec<std::string>::read(j, ctx);
    try {
        return Mesh::load(file);
    } catch (const std::exception& e) {
        // Raised again through the caller's context, which belongs to the JSON that named the
        // file.
        ctx.fail(e.what());
    }
}

}  // namespace crease
