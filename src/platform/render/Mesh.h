#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/MeshData.h"

namespace clinic {

// A mesh made by code, shared by every model part that draws it. Meshes live for the whole
// program: they are content, like the pictures the icons are painted into. The vertices are
// made the first time something asks for them (the renderer, when a part that uses the mesh
// is first drawn), so a run without a window never makes them.
class Mesh {
 public:
  using Build = std::function<MeshData()>;

  // The mesh of this name; the first call adds it with `build`, later ones get the same mesh
  // and ignore theirs. Ids follow the primitive shapes' (see PrimitiveShape), so a draw can
  // name either by one number.
  static const Mesh& Named(std::string_view name, Build build);
  // The mesh with this id; nullptr for a primitive shape's id or one never given out.
  static const Mesh* ById(uint32_t id);
  static constexpr uint32_t kFirstId = 16;

  uint32_t id() const { return id_; }
  const std::string& name() const { return name_; }
  const MeshData& data() const;
  bool made() const { return data_.has_value(); }

  Mesh(std::string name, Build build, uint32_t id) : name_(std::move(name)), build_(std::move(build)), id_(id) {}

 private:
  std::string name_;
  Build build_;
  uint32_t id_;
  mutable std::optional<MeshData> data_;
};

}  // namespace clinic
