/*
 * Keeps one program-wide list of meshes, found by name or by id, where an id is the mesh's place
 * in the list plus kFirstId.
 */
#include "platform/render/Mesh.h"

#include <vector>

namespace clinic {
namespace {
// Held by pointer, so a mesh stays put in memory when the list grows.
std::vector<std::unique_ptr<Mesh>>& Meshes() {
  static std::vector<std::unique_ptr<Mesh>> meshes;
  return meshes;
}
}  // namespace

const Mesh& Mesh::Named(std::string_view name, Build build) {
  auto& meshes = Meshes();
  for (const auto& m : meshes) {
    if (m->name() == name) return *m;
  }
  const auto id = static_cast<uint32_t>(kFirstId + meshes.size());
  meshes.push_back(std::make_unique<Mesh>(std::string(name), std::move(build), id));
  return *meshes.back();
}

const Mesh* Mesh::ById(uint32_t id) {
  const auto& meshes = Meshes();
  if (id < kFirstId || id - kFirstId >= meshes.size()) return nullptr;
  return meshes[id - kFirstId].get();
}

const MeshData& Mesh::data() const {
  // An empty build function gives an empty mesh, which then counts as made.
  if (!data_) data_ = build_ ? build_() : MeshData{};
  return *data_;
}

}  // namespace clinic
