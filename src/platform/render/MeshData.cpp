/*
 * Builds the vertex and index lists of bevelled boxes, turned profiles, extruded outlines and
 * lumpy balls. BevelBox and Blob hand flat polygons to Facet, which finds the normal, adds fresh
 * vertices and fans out triangles. Lathe and Extrusion work out their own normals and use Add and
 * Triangle directly. Triangle settles the winding from the vertex normals, so the normals must be
 * right before it is called, while the corners may come in either turning sense.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace clinic {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A face normal that holds for any planar polygon, even one starting with three points
// in a row (Newell's sum).
glm::vec3 PolygonNormal(std::span<const glm::vec3> corners) {
  glm::vec3 n(0.0f);
  for (size_t i = 0; i < corners.size(); ++i) {
    const glm::vec3& p = corners[i];
    const glm::vec3& q = corners[(i + 1) % corners.size()];
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  const float length = glm::length(n);
  // The sum is twice the polygon's area long. A polygon without area gives a zero normal, which
  // Facet takes as the sign to add nothing.
  return length > 1e-12f ? n / length : glm::vec3(0.0f);
}

// The shoelace sum, positive for an outline turning anticlockwise. The square (0,0), (1,0), (1,1),
// (0,1) sums to 2, so its area is 1.
float SignedArea(std::span<const glm::vec2> outline) {
  float twice = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2& p = outline[i];
    const glm::vec2& q = outline[(i + 1) % outline.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return 0.5f * twice;
}

// Positive when b lies to the left of the line from o to a, zero when the three are in a row.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c anticlockwise. Points on an edge count as inside, so an ear that touches another
// corner is refused.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple polygon turning anticlockwise: index triples into it.
std::vector<std::array<size_t, 3>> Triangulate(std::span<const glm::vec2> outline) {
  std::vector<std::array<size_t, 3>> out;
  std::vector<size_t> left(outline.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  size_t guard = 0;
  // Each pass takes one corner away or leaves by the break below, so n corners need at most n - 3
  // passes.
  while (left.size() > 3 && guard++ < 4 * outline.size() * outline.size()) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const size_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // A corner in a straight line gives 0 and is passed over too, as its triangle would have no
      // area.
      if (Cross(outline[a], outline[b], outline[c]) <= 0.0f) continue;  // a reflex corner
      bool empty = true;
      for (size_t k : left) {
        if (k != a && k != b && k != c && InTriangle(outline[k], outline[a], outline[b], outline[c])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple after all: what is left is dropped rather than looped on
  }
  if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
  return out;
}

// Mixes the bits with wrapping unsigned arithmetic only, so the same input gives the same lumps on
// every run.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

uint16_t MeshData::Add(const glm::vec3& position, const glm::vec3& normal) {
  vertices.push_back(Vertex{position, normal});
  // Indices are 16 bits wide, so one mesh has room for 65536 vertices.
  return static_cast<uint16_t>(vertices.size() - 1);
}

void MeshData::Triangle(uint16_t a, uint16_t b, uint16_t c) {
  const glm::vec3& pa = vertices[a].position;
  const glm::vec3 n = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
  // The length of n is twice the area, so this drops triangles below about 5e-8, such as the half
  // of a lathe quad that shrinks to nothing at the axis.
  if (glm::dot(n, n) < 1e-14f) return;
  const glm::vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  // Swapping two corners reverses the turning sense; the summed vertex normals say which side is
  // out.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void MeshData::Facet(std::span<const glm::vec3> corners, const glm::vec3& inside) {
  if (corners.size() < 3) return;
  glm::vec3 n = PolygonNormal(corners);
  // Tested before the first Add, so a collapsed polygon leaves no stray vertices behind.
  if (glm::dot(n, n) == 0.0f) return;
  glm::vec3 centroid(0.0f);
  for (const glm::vec3& p : corners) centroid += p / static_cast<float>(corners.size());
  if (glm::dot(n, centroid - inside) < 0.0f) n = -n;
  // The facet gets its own vertices instead of sharing its neighbours', which keeps the shading
  // flat with hard edges.
  const uint16_t first = Add(corners[0], n);
  for (size_t i = 1; i < corners.size(); ++i) Add(corners[i], n);
  // A fan from the first corner: a quad gives (0, 1, 2) and (0, 2, 3). This covers the polygon
  // properly only if it is convex.
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    Triangle(first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
  }
}

MeshData MeshData::BevelBox(glm::vec3 bevel) {
  MeshData m;
  // How far the flat faces reach from the centre. A bevel of 0.1 gives 0.4, so the x face has a
  // corner at (0.5, 0.4, 0.4). At 0 the edge and corner facets have no area and Facet drops them,
  // leaving a plain box; at 0.5 on all axes only the eight corner facets remain.
  const glm::vec3 cut = 0.5f - glm::clamp(bevel, glm::vec3(0.0f), glm::vec3(0.5f));
  // Each corner of the box is cut into three points, one on each face that meets there.
  const auto at = [&](glm::vec3 s, int face) {
    glm::vec3 p = s * cut;
    p[face] = 0.5f * s[face];
    return p;
  };
  const glm::vec3 inside(0.0f);
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {  // the face across axis a
      std::array<glm::vec3, 4> face;
      const glm::vec2 around[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 s;
        s[a] = sa;
        s[b] = around[k].x;
        s[c] = around[k].y;
        face[static_cast<size_t>(k)] = at(s, a);
      }
      m.Facet(face, inside);
    }
    for (float sb : {-1.0f, 1.0f}) {  // the four edges along axis a
      for (float sc : {-1.0f, 1.0f}) {
        glm::vec3 lo, hi;
        lo[a] = -1.0f;
        hi[a] = 1.0f;
        lo[b] = hi[b] = sb;
        lo[c] = hi[c] = sc;
        // The order walks round the strip; listing both points of hi in the other order would
        // cross the quad over itself.
        const std::array<glm::vec3, 4> edge = {at(lo, b), at(lo, c), at(hi, c), at(hi, b)};
        m.Facet(edge, inside);
      }
    }
  }
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick the signs of x, y and z, so corner 5 is (1, -1, 1).
    const glm::vec3 s(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
    const std::array<glm::vec3, 3> tip = {at(s, 0), at(s, 1), at(s, 2)};
    m.Facet(tip, inside);
  }
  return m;
}

MeshData MeshData::Lathe(std::span<const glm::vec2> profile, int segments, bool smooth) {
  MeshData m;
  segments = std::clamp(segments, 3, 64);
  const size_t n = profile.size();
  if (n < 2) return m;
  // The outward normal of each piece of the profile, as (radial, up).
  std::vector<glm::vec2> normals(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    const glm::vec2 d = profile[i + 1] - profile[i];
    const float length = glm::length(d);
    // The piece's direction turned a quarter to the right: a wall going straight up, (0, 1), faces
    // outward, (1, 0). A repeated point gets a zero normal.
    normals[i] = length > 1e-9f ? glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
  }
  const float gentle = std::cos(40.0f * std::numbers::pi_v<float> / 180.0f);
  const auto joint = [&](size_t piece, size_t point) {  // the normal piece `piece` uses at `point`
    const glm::vec2 own = normals[piece];
    // For the start of piece 0 this wraps round to a huge number; the next line returns before it
    // is used as an index.
    const size_t other = point == piece ? piece - 1 : piece + 1;  // the piece across the joint
    if (!smooth || (point == piece && piece == 0) || other >= normals.size()) return own;
    const glm::vec2 next = normals[other];
    // Both pieces at a joint reach the same mean, so the shading runs on across it. A bend of 30°
    // has a dot product of 0.87, above the limit of about 0.77, and is blended; a right angle has
    // 0 and stays a crease.
    if (glm::dot(own, next) < gentle) return own;
    const glm::vec2 mean = own + next;
    return glm::length(mean) > 1e-9f ? glm::normalize(mean) : own;
  };
  const auto angle = [&](int j) { return kTwoPi * static_cast<float>(j) / static_cast<float>(segments); };
  const auto place = [](glm::vec2 p, float t) { return glm::vec3(p.x * std::cos(t), p.y, p.x * std::sin(t)); };
  for (size_t i = 0; i + 1 < n; ++i) {
    const glm::vec2 p0 = profile[i], p1 = profile[i + 1];
    if (smooth) {
      const glm::vec2 n0 = joint(i, i), n1 = joint(i, i + 1);
      const auto first = static_cast<uint16_t>(m.vertices.size());
      // One column more than there are segments: the last lies on the first, so the strip closes
      // without the indices having to wrap round.
      for (int j = 0; j <= segments; ++j) {
        const float t = angle(j);
        m.Add(place(p0, t), glm::vec3(n0.x * std::cos(t), n0.y, n0.x * std::sin(t)));
        m.Add(place(p1, t), glm::vec3(n1.x * std::cos(t), n1.y, n1.x * std::sin(t)));
      }
      for (int j = 0; j < segments; ++j) {
        // Each column holds two vertices, p0's and then p1's, so a and a + 1 are this column and b
        // and b + 1 the next.
        const auto a = static_cast<uint16_t>(first + 2 * j), b = static_cast<uint16_t>(a + 2);
        m.Triangle(a, b, static_cast<uint16_t>(b + 1));
        m.Triangle(a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1));
      }
    } else {
      // A flat quad's normal: the profile's, tilted for the chord at the quad's middle.
      const float half = 0.5f * kTwoPi / static_cast<float>(segments);
      const glm::vec2 d = p1 - p0;
      // The middle of a chord is nearer the axis than its ends by cos(half), so the radial change
      // shrinks by that factor. With 4 segments and d = (-0.5, 1) the normal before scaling is (1,
      // 0.354), not (1, 0.5).
      glm::vec2 flat(d.y, -d.x * std::cos(half));
      if (glm::length(flat) < 1e-9f) continue;
      flat = glm::normalize(flat);
      for (int j = 0; j < segments; ++j) {
        const float t0 = angle(j), t1 = angle(j + 1), mid = 0.5f * (t0 + t1);
        const glm::vec3 normal(flat.x * std::cos(mid), flat.y, flat.x * std::sin(mid));
        const uint16_t a = m.Add(place(p0, t0), normal), b = m.Add(place(p0, t1), normal);
        const uint16_t c = m.Add(place(p1, t1), normal), e = m.Add(place(p1, t0), normal);
        m.Triangle(a, b, c);
        m.Triangle(a, c, e);
      }
    }
  }
  // A profile that ends where it began is a closed ring, with no open end to cap.
  const bool loop = glm::length(profile.front() - profile.back()) < 1e-5f;
  const auto cap = [&](glm::vec2 rim, float up) {
    if (loop || rim.x <= 1e-5f) return;
    const glm::vec3 normal(0.0f, up, 0.0f);
    const uint16_t centre = m.Add({0.0f, rim.y, 0.0f}, normal);
    // The rim is added again with the cap's own normal, so the edge between wall and disc stays
    // sharp.
    const auto first = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) m.Add(place(rim, angle(j)), normal);
    for (int j = 0; j < segments; ++j) {
      m.Triangle(centre, static_cast<uint16_t>(first + j), static_cast<uint16_t>(first + j + 1));
    }
  };
  // The first end faces down and the last one up whatever their heights, which is why the profile
  // has to run from bottom to top.
  cap(profile.front(), -1.0f);
  cap(profile.back(), 1.0f);
  return m;
}

MeshData MeshData::Extrusion(std::span<const glm::vec2> outline) {
  MeshData m;
  if (outline.size() < 3) return m;
  std::vector<glm::vec2> ring(outline.begin(), outline.end());
  // Both the side normals below and Triangulate count on an anticlockwise ring.
  if (SignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
  for (size_t i = 0; i < ring.size(); ++i) {
    const glm::vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
    const glm::vec2 d = q - p;
    // A repeated point makes no side, and its direction could not be normalised.
    if (glm::length(d) < 1e-9f) continue;
    const glm::vec3 normal = glm::normalize(glm::vec3(d.y, -d.x, 0.0f));
    const uint16_t a = m.Add({p, -0.5f}, normal), b = m.Add({q, -0.5f}, normal);
    const uint16_t c = m.Add({q, 0.5f}, normal), e = m.Add({p, 0.5f}, normal);
    m.Triangle(a, b, c);
    m.Triangle(a, c, e);
  }
  const auto triangles = Triangulate(ring);
  // Both caps use the same index triples; Triangle turns those at z = -0.5 round because their
  // normals point the other way.
  for (float z : {-0.5f, 0.5f}) {
    const glm::vec3 normal(0.0f, 0.0f, z < 0.0f ? -1.0f : 1.0f);
    const auto first = static_cast<uint16_t>(m.vertices.size());
    for (const glm::vec2& p : ring) m.Add({p, z}, normal);
    for (const auto& t : triangles) {
      m.Triangle(static_cast<uint16_t>(first + t[0]), static_cast<uint16_t>(first + t[1]),
                 static_cast<uint16_t>(first + t[2]));
    }
  }
  return m;
}

MeshData MeshData::Blob(int detail, float roughness, uint32_t seed) {
  const float phi = 0.5f * (1.0f + std::sqrt(5.0f));
  std::vector<glm::vec3> points = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                                   {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                                   {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
  for (glm::vec3& p : points) p = glm::normalize(p);
  std::vector<std::array<uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int level = 0; level < std::clamp(detail, 0, 3); ++level) {
    // Two faces that share an edge must get the same middle point. With one each, the points would
    // be bumped by different amounts and the surface would split open.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    const auto middle = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      const auto found = middles.find(key);
      if (found != middles.end()) return found->second;
      points.push_back(glm::normalize(points[a] + points[b]));
      const auto index = static_cast<uint32_t>(points.size() - 1);
      middles.emplace(key, index);
      return index;
    };
    std::vector<std::array<uint32_t, 3>> finer;
    for (const auto& f : faces) {
      // Each face becomes three corner triangles and one in the middle, so the 20 faces grow to
      // 80, 320 and 1280.
      const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  // At most 0.6 keeps the factor below at 0.4 or more, so no point is pushed through the centre.
  const float rough = std::clamp(roughness, 0.0f, 0.6f);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (size_t i = 0; i < points.size(); ++i) {
    const uint32_t h = Hash(static_cast<uint32_t>(i) * 0x9E3779B9U ^ Hash(seed));
    // Maps the low 16 bits to -1 … 1; with a roughness of 0.2 the radius is scaled by 0.8 … 1.2.
    const float bump = static_cast<float>(h & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
    points[i] *= 1.0f + rough * bump;
    lo = glm::min(lo, points[i]);
    hi = glm::max(hi, points[i]);
  }
  const glm::vec3 centre = 0.5f * (lo + hi), extent = glm::max(hi - lo, glm::vec3(1e-6f));
  // Each axis is stretched by itself: with lo at -0.9 and hi at 1.1 the centre is 0.1 and the
  // extent 2, so the ends land on -0.5 and 0.5.
  for (glm::vec3& p : points) p = (p - centre) / extent;
  MeshData m;
  for (const auto& f : faces) {
    const std::array<glm::vec3, 3> corners = {points[f[0]], points[f[1]], points[f[2]]};
    m.Facet(corners, glm::vec3(0.0f));
  }
  return m;
}

}  // namespace clinic
