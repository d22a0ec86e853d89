#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace clinic {

// The vertices and triangles of a mesh made by code, and the generators the models are
// built from. Every generated mesh lies within the unit cube centred at the origin (from
// -0.5 to 0.5 on each axis), like the primitive shapes, so a part's size is its extent.
//
// Winding: cross(b - a, c - a) of every triangle (a, b, c) points out of the surface along
// its vertex normals (the renderer culls the back faces).
class MeshData {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
  };

  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle

  // A box with its edges and corners cut off: `bevel` is the width of the cut on each axis,
  // as a share of the box's size on that axis (0 … 0.5). Flat faces.
  static MeshData BevelBox(glm::vec3 bevel);

  // A surface turned about the vertical axis: `profile` is a line of (radius, height)
  // points, bottom to top with the outside on its right as it climbs (a bowl goes up its
  // outer wall and down its inner one), radius 0 … 0.5, height -0.5 … 0.5. The ends are
  // closed by flat discs where their radius is above 0. With `smooth` the surface is shaded
  // round around the axis and across gentle bends (under 40°); sharper bends stay creases.
  static MeshData Lathe(std::span<const glm::vec2> profile, int segments, bool smooth);

  // A flat slab: the simple polygon `outline` in the x-y plane (either turning sense) pushed
  // through z from -0.5 to 0.5. Flat sides and caps.
  static MeshData Extrusion(std::span<const glm::vec2> outline);

  // A lumpy ball of flat facets (rocks, bushes, tree crowns): an icosahedron split
  // `detail` times (0 … 3), each corner pushed in or out by up to `roughness` of the radius
  // by a pattern that `seed` picks, stretched to fill the unit cube.
  static MeshData Blob(int detail, float roughness, uint32_t seed);

  // Adds a vertex and returns its index.
  uint16_t Add(const glm::vec3& position, const glm::vec3& normal);
  // Appends the triangle, turned if needed so its winding agrees with its vertex normals;
  // triangles without area are dropped.
  void Triangle(uint16_t a, uint16_t b, uint16_t c);
  // A flat facet of a convex polygon (corners in order around it) whose face normal points
  // away from `inside`.
  void Facet(std::span<const glm::vec3> corners, const glm::vec3& inside);
};

}  // namespace clinic
