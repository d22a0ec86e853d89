#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace clinic::sdl {

// The vertices and triangles of the unit primitives the models are made of, centred at
// the origin, 1 across and 1 high (see MeshRenderer):
// - Box: the cube from -0.5 to 0.5 on every axis, flat faces.
// - Sphere: radius 0.5, smooth.
// - Cylinder: radius 0.5 around y, from y -0.5 to 0.5, smooth sides and flat caps.
// - Cone: a base of radius 0.5 at y -0.5, the tip at y 0.5.
// - Plane: the square from -0.5 to 0.5 in x and z at y 0, seen from above (+y) only.
// - Capsule: drawn as parts (CapsuleParts); its own mesh is the sphere.
//
// Winding as every MeshData's: cross(b - a, c - a) of every triangle (a, b, c) points out of
// the shape along the vertex normals. The world is left-handed, so on the screen the outside
// of a face runs clockwise: the renderer culls with glFrontFace(GL_CW).
class PrimitiveMesh : public MeshData {
 public:
  static PrimitiveMesh Build(PrimitiveShape shape);

  // A capsule of `size` centred at `offset` as a cylinder between two half-spheres: the
  // caps' radius is half the smaller of size.x and size.z; a capsule no taller than it is
  // wide is one squashed sphere. Writes up to three parts and returns how many.
  struct Part {
    PrimitiveShape shape;
    glm::vec3 size;
    glm::vec3 offset;
  };
  static int CapsuleParts(const glm::vec3& size, const glm::vec3& offset, Part (&parts)[3]);

  static constexpr int kSegments = 16;  // around round shapes
  static constexpr int kStacks = 8;     // sphere, pole to pole

 private:
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d);  // a b c d around the edge
  void BuildBox();
  void BuildSphere();
  void BuildCylinder();
  void BuildCone();
  void BuildPlane();
  void Cap(float y, float ySign);  // a flat disc of radius 0.5 facing ±y
};

}  // namespace clinic::sdl
