/*
 * Paints the clinic's small icons in code and hands them out as sprites by name. Each picture is a
 * function that layers simple shapes, back to front, onto a Painter, where a shape is a yes-or-no
 * test on a point. A table ties a name to its paint function and pixel size, and registration
 * turns the rows into image entries with a deferred paint callback, plus sprites that refer to
 * those images by name. IconSprite is the way in for callers: it registers the whole table when
 * the sprite or its image is absent, so no set-up call has to come first.
 */
#include "content/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/AssetRegistry.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/ParticleSystem.h"

namespace clinic::content {
namespace {

using Inside = std::function<bool(glm::vec2)>;

// A small picture painted from shapes, each smoothed at its edges (4 × 4 samples a
// pixel). Coordinates: x from 0 to 1 across, y from 0 at the bottom up to height / width.
class Painter {
 public:
  // Pixels start as all zeros, meaning clear and without colour, which is the state Bleed looks
  // for. The width must be above zero because it is the divisor for both axes.
  Painter(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

  // The y coordinate of the upper edge: 1 for a square picture, 0.5 for 128 × 64, 2 for the
  // arrow's 64 × 128. Pictures that are not square place their shapes by it.
  float top() const { return static_cast<float>(height_) / static_cast<float>(width_); }

  // Tests 16 points in each pixel and uses the share that falls inside as coverage, so a pixel
  // with 8 hits gets half the colour's alpha. Shapes are blended over what is already there, so
  // the order of calls decides what ends up on top.
  void Fill(const Inside& inside, glm::vec4 color) {
    constexpr int kSamples = 4;
    // One step serves both axes, which keeps pixels square: a circle stays round in a picture that
    // is wider than it is tall.
    const float step = 1.0f / static_cast<float>(width_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const glm::vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) * step,
                              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) * step);
            hits += inside(p) ? 1 : 0;
          }
        }
        if (hits > 0) Over(x, y, color, static_cast<float>(hits) / (kSamples * kSamples));
      }
    }
  }

  // Sets every pixel from `alpha(p)` (0..1) in one colour (soft shapes).
  void Shade(const std::function<float(glm::vec2)>& alpha, glm::vec4 color) {
    const float step = 1.0f / static_cast<float>(width_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const glm::vec2 p((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step);
        const float a = std::clamp(alpha(p), 0.0f, 1.0f);
        if (a > 0.0f) Over(x, y, color, a);
      }
    }
  }

  // RGBA8, row 0 the top. Clear pixels take the colour of their painted neighbours, so
  // smoothed edges do not darken when the picture is scaled.
  std::vector<uint8_t> Take() {
    // Each pass carries colour one pixel further out, so three passes give a border three pixels
    // wide round the painted area. This changes the painter's own pixels, so finish painting
    // before calling Take.
    for (int pass = 0; pass < 3; ++pass) Bleed();
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const glm::vec4& c = pixels_[static_cast<size_t>(y * width_ + x)];
        // Flips the rows, since the painter counts from the bottom and the output from the top: in
        // a picture 64 high, y = 0 is written to row 63.
        const size_t at = static_cast<size_t>((height_ - 1 - y) * width_ + x) * 4;
        for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
      }
    }
    return out;
  }

 private:
  // Blends a colour over a pixel with straight alpha, the colour not multiplied by it. Half
  // coverage of an opaque colour on a clear pixel gives alpha 0.5 and the full colour; a second
  // such layer gives 0.5 + 0.5 × 0.5 = 0.75.
  void Over(int x, int y, glm::vec4 color, float coverage) {
    glm::vec4& d = pixels_[static_cast<size_t>(y * width_ + x)];
    const float a = color.w * coverage;
    const float outA = a + d.w * (1.0f - a);
    // Nothing painted on nothing: the division below would be by zero.
    if (outA <= 0.0f) return;
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(d) * d.w * (1.0f - a)) / outA;
    d = glm::vec4(rgb, outA);
  }

  void Bleed() {
    // Results go to a copy while neighbours are read from the old pixels. Writing in place would
    // let colour run along the scan direction within a single pass.
    std::vector<glm::vec4> next = pixels_;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        glm::vec4& p = next[static_cast<size_t>(y * width_ + x)];
        if (p.w > 0.0f) continue;
        glm::vec3 sum(0.0f);
        float n = 0.0f;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const glm::vec4& q = pixels_[static_cast<size_t>(ny * width_ + nx)];
            // A clear neighbour counts too if an earlier pass gave it colour, which is how the
            // border grows beyond the first pixel. A clear pixel that is pure black looks the same
            // as an untouched one, so black does not spread past the first pass.
            if (q.w > 0.0f || q.x + q.y + q.z > 0.0f) {
              sum += glm::vec3(q);
              n += 1.0f;
            }
          }
        }
        // Only the colour is filled in; alpha stays 0, so the picture's outline does not change.
        if (n > 0.0f) p = glm::vec4(sum / n, 0.0f);
      }
    }
    pixels_ = std::move(next);
  }

  int width_, height_;
  // Components run from 0 to 1 with straight alpha, and clear pixels may still hold a colour after
  // Bleed.
  std::vector<glm::vec4> pixels_;  // row 0 the bottom
};

// ---- Shapes.

glm::vec2 Turned(glm::vec2 p, glm::vec2 centre, float degrees) {
  const float a = glm::radians(-degrees);
  const glm::vec2 d = p - centre;
  return glm::vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Captures by value, as the other shapes do, so the returned test stays valid after the arguments
// are gone. Comparing squares avoids a square root for each sample.
Inside Circle(glm::vec2 c, float r) {
  return [=](glm::vec2 p) { return glm::dot(p - c, p - c) <= r * r; };
}

Inside Ring(glm::vec2 c, float outer, float inner) {
  return [=](glm::vec2 p) {
    const float d = glm::dot(p - c, p - c);
    return d <= outer * outer && d >= inner * inner;
  };
}

// Dividing by the radii turns the ellipse into a unit circle, so neither radius may be zero.
Inside Ellipse(glm::vec2 c, glm::vec2 radii, float degrees) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = Turned(p, c, degrees) / radii;
    return glm::dot(q, q) <= 1.0f;
  };
}

// A rectangle of half size `half` with corners rounded by `r`, turned anticlockwise.
Inside RoundRect(glm::vec2 c, glm::vec2 half, float r, float degrees = 0.0f) {
  // Measures the distance from an inner rectangle shrunk by `r` and accepts points within `r` of
  // it. With half size 0.44 × 0.27 and r = 0.06, the unturned point (0.44, 0) from the centre
  // gives q = (0.06, −0.21), a distance of 0.06, exactly on the edge. Keep `r` no larger than the
  // smaller half size; when they are equal the ends are fully round.
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(Turned(p, c, degrees)) - (half - glm::vec2(r));
    const glm::vec2 outside = glm::max(q, glm::vec2(0.0f));
    return glm::length(outside) + std::min(std::max(q.x, q.y), 0.0f) <= r;
  };
}

// A thick segment with round ends.
Inside Capsule(glm::vec2 a, glm::vec2 b, float r) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // Finds the nearest place on the segment, as a fraction held between its two ends, which is
    // what rounds them. The tiny lower bound avoids dividing by zero when both ends coincide; the
    // shape is then a circle.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    const glm::vec2 d = p - (a + ab * t);
    return glm::dot(d, d) <= r * r;
  };
}

Inside Polygon(std::initializer_list<glm::vec2> corners) {
  // An initializer_list does not own its corners, so they are copied for the returned test to
  // keep.
  std::vector<glm::vec2> pts(corners);
  return [pts](glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const glm::vec2 a = pts[i], b = pts[j];
      // Counts the edges crossed by a ray going right from the point; an odd count means inside,
      // so corners may run in either direction and the outline may be concave. The first condition
      // also skips level edges, whose height of zero would be the divisor.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

// The overlap of two shapes, used with a half-plane test to cut a shape along a straight line.
Inside Both(Inside a, Inside b) {
  return [=](glm::vec2 p) { return a(p) && b(p); };
}

constexpr glm::vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// ---- The pictures.

constexpr int kIconSize = 64;

void Cash(Painter& p) {
  p.Fill(RoundRect({0.5f, 0.5f}, {0.44f, 0.27f}, 0.06f, 12.0f), Rgb(0.22f, 0.55f, 0.26f));
  // Smaller than the layer beneath by 0.06 on each side and turned by the same 12 degrees, which
  // leaves an even border. Change the two angles together.
  p.Fill(RoundRect({0.5f, 0.5f}, {0.38f, 0.21f}, 0.04f, 12.0f), Rgb(0.45f, 0.80f, 0.42f));
  p.Fill(Circle({0.5f, 0.5f}, 0.14f), Rgb(0.22f, 0.55f, 0.26f));
  p.Fill(Circle({0.5f, 0.5f}, 0.08f), Rgb(0.70f, 0.92f, 0.62f));
}

void Gem(Painter& p) {
  p.Fill(Polygon({{0.30f, 0.80f}, {0.70f, 0.80f}, {0.90f, 0.58f}, {0.50f, 0.10f}, {0.10f, 0.58f}}),
         Rgb(0.20f, 0.55f, 0.90f));
  // Repaints the part above y = 0.58 in a lighter blue, leaving the darker first layer to show as
  // the lower facets.
  p.Fill(Polygon({{0.30f, 0.80f}, {0.70f, 0.80f}, {0.90f, 0.58f}, {0.10f, 0.58f}}), Rgb(0.50f, 0.80f, 1.00f));
  p.Fill(Polygon({{0.40f, 0.58f}, {0.60f, 0.58f}, {0.50f, 0.16f}}), Rgb(0.40f, 0.72f, 0.98f));
  p.Fill(Polygon({{0.32f, 0.76f}, {0.46f, 0.76f}, {0.38f, 0.62f}}), Rgb(0.90f, 0.97f, 1.00f));
}

void Wood(Painter& p) {
  p.Fill(RoundRect({0.44f, 0.5f}, {0.36f, 0.18f}, 0.18f), Rgb(0.52f, 0.32f, 0.16f));
  p.Fill(Capsule({0.20f, 0.56f}, {0.55f, 0.56f}, 0.015f), Rgb(0.40f, 0.24f, 0.12f));
  p.Fill(Capsule({0.28f, 0.42f}, {0.60f, 0.42f}, 0.015f), Rgb(0.40f, 0.24f, 0.12f));
  p.Fill(Circle({0.74f, 0.5f}, 0.18f), Rgb(0.88f, 0.70f, 0.46f));
  p.Fill(Ring({0.74f, 0.5f}, 0.12f, 0.095f), Rgb(0.66f, 0.46f, 0.26f));
  p.Fill(Circle({0.74f, 0.5f}, 0.035f), Rgb(0.66f, 0.46f, 0.26f));
}

void Aloe(Painter& p) {
  const glm::vec4 dark = Rgb(0.20f, 0.50f, 0.28f), light = Rgb(0.42f, 0.74f, 0.44f);
  p.Fill(Polygon({{0.46f, 0.10f}, {0.30f, 0.22f}, {0.08f, 0.70f}, {0.40f, 0.26f}}), dark);
  p.Fill(Polygon({{0.54f, 0.10f}, {0.70f, 0.22f}, {0.92f, 0.70f}, {0.60f, 0.26f}}), dark);
  p.Fill(Polygon({{0.50f, 0.08f}, {0.40f, 0.30f}, {0.50f, 0.94f}, {0.60f, 0.30f}}), light);
  p.Fill(Capsule({0.50f, 0.14f}, {0.50f, 0.70f}, 0.012f), dark);
}

void Gauze(Painter& p) {
  p.Fill(Circle({0.5f, 0.5f}, 0.42f), Rgb(0.96f, 0.96f, 0.93f));
  p.Fill(Ring({0.5f, 0.5f}, 0.33f, 0.30f), Rgb(0.78f, 0.78f, 0.75f));
  p.Fill(Ring({0.5f, 0.5f}, 0.23f, 0.20f), Rgb(0.78f, 0.78f, 0.75f));
  p.Fill(Circle({0.5f, 0.5f}, 0.11f), Rgb(0.62f, 0.62f, 0.60f));
}

void Herb(Painter& p) {
  p.Fill(Capsule({0.22f, 0.10f}, {0.40f, 0.34f}, 0.03f), Rgb(0.30f, 0.48f, 0.18f));
  p.Fill(Ellipse({0.55f, 0.58f}, {0.20f, 0.36f}, -38.0f), Rgb(0.28f, 0.62f, 0.24f));
  p.Fill(Capsule({0.36f, 0.32f}, {0.74f, 0.84f}, 0.018f), Rgb(0.55f, 0.82f, 0.45f));
}

void Vial(Painter& p) {
  p.Fill(RoundRect({0.5f, 0.40f}, {0.21f, 0.31f}, 0.12f), Rgb(0.80f, 0.90f, 0.97f));
  p.Fill(RoundRect({0.5f, 0.74f}, {0.09f, 0.08f}, 0.02f), Rgb(0.80f, 0.90f, 0.97f));
  // The liquid is the bottle's shape drawn 0.04 smaller, leaving a rim of glass, and cut level at
  // y = 0.42.
  p.Fill(Both(RoundRect({0.5f, 0.40f}, {0.17f, 0.27f}, 0.10f), [](glm::vec2 q) { return q.y < 0.42f; }),
         Rgb(0.25f, 0.68f, 0.78f));
  p.Fill(RoundRect({0.5f, 0.86f}, {0.11f, 0.07f}, 0.02f), Rgb(0.60f, 0.40f, 0.22f));
  p.Fill(Capsule({0.38f, 0.22f}, {0.38f, 0.54f}, 0.025f), Rgb(1.0f, 1.0f, 1.0f, 0.7f));
}

void Bandage(Painter& p) {
  p.Fill(RoundRect({0.5f, 0.5f}, {0.45f, 0.15f}, 0.15f, 35.0f), Rgb(0.92f, 0.74f, 0.58f));
  p.Fill(RoundRect({0.5f, 0.5f}, {0.15f, 0.12f}, 0.03f, 35.0f), Rgb(0.99f, 0.92f, 0.84f));
  for (float s : {-0.30f, 0.30f}) {
    // Places a dot 0.30 from the middle along the strip's own 35 degree direction, about (0.75,
    // 0.67) and (0.25, 0.33). That is halfway between the pad's edge at 0.15 and the strip's end
    // at 0.45.
    const glm::vec2 c = glm::vec2(0.5f) + s * glm::vec2(std::cos(glm::radians(35.0f)), std::sin(glm::radians(35.0f)));
    p.Fill(Circle(c, 0.025f), Rgb(0.76f, 0.56f, 0.42f));
  }
}

void Pill(Painter& p) {
  const glm::vec2 a{0.24f, 0.24f}, b{0.76f, 0.76f};
  const glm::vec2 mid = 0.5f * (a + b), along = glm::normalize(b - a);
  p.Fill(Capsule(a, b, 0.18f), Rgb(0.97f, 0.97f, 0.97f));
  // The red half reuses the white capsule's outline and keeps the points behind the middle,
  // measured along the pill, so the seam runs square across it.
  p.Fill(Both(Capsule(a, b, 0.18f), [=](glm::vec2 q) { return glm::dot(q - mid, along) < 0.0f; }),
         Rgb(0.88f, 0.26f, 0.26f));
  p.Fill(Capsule({0.24f, 0.36f}, {0.36f, 0.48f}, 0.03f), Rgb(1.0f, 1.0f, 1.0f, 0.6f));
}

void Syrup(Painter& p) {
  const glm::vec4 glass = Rgb(0.58f, 0.18f, 0.34f);
  p.Fill(RoundRect({0.5f, 0.38f}, {0.25f, 0.30f}, 0.10f), glass);
  p.Fill(RoundRect({0.5f, 0.74f}, {0.09f, 0.10f}, 0.03f), glass);
  p.Fill(RoundRect({0.5f, 0.88f}, {0.12f, 0.05f}, 0.02f), Rgb(0.96f, 0.96f, 0.96f));
  p.Fill(RoundRect({0.5f, 0.36f}, {0.18f, 0.13f}, 0.03f), Rgb(0.98f, 0.93f, 0.80f));
  p.Fill(RoundRect({0.5f, 0.36f}, {0.08f, 0.025f}, 0.01f), Rgb(0.85f, 0.20f, 0.20f));
  p.Fill(RoundRect({0.5f, 0.36f}, {0.025f, 0.08f}, 0.01f), Rgb(0.85f, 0.20f, 0.20f));
}

void Waste(Painter& p) {
  const glm::vec4 bag = Rgb(0.30f, 0.32f, 0.36f);
  p.Fill(Circle({0.5f, 0.42f}, 0.34f), bag);
  p.Fill(Polygon({{0.38f, 0.86f}, {0.62f, 0.86f}, {0.50f, 0.70f}}), bag);
  p.Fill(RoundRect({0.5f, 0.74f}, {0.08f, 0.03f}, 0.015f), Rgb(0.85f, 0.70f, 0.20f));
  p.Fill(Ellipse({0.38f, 0.50f}, {0.06f, 0.12f}, 25.0f), Rgb(0.50f, 0.53f, 0.58f));
}

void Litter(Painter& p) {
  p.Fill(Polygon({{0.18f, 0.36f}, {0.30f, 0.18f}, {0.55f, 0.24f}, {0.82f, 0.28f}, {0.84f, 0.56f}, {0.70f, 0.80f},
                  {0.46f, 0.76f}, {0.22f, 0.66f}}),
         Rgb(0.88f, 0.87f, 0.80f));
  const glm::vec4 crease = Rgb(0.62f, 0.61f, 0.55f);
  p.Fill(Capsule({0.30f, 0.30f}, {0.52f, 0.52f}, 0.015f), crease);
  p.Fill(Capsule({0.52f, 0.52f}, {0.74f, 0.40f}, 0.015f), crease);
  p.Fill(Capsule({0.52f, 0.52f}, {0.48f, 0.72f}, 0.015f), crease);
}

void Particle(Painter& p) {
  p.Shade([](glm::vec2 q) {
    // The limit of 1 matters: in a corner the raw value is about 1.41, and the falloff below,
    // being a square, would climb back to 1 and paint the corners solid. With it, alpha is 1 at
    // the centre, about 0.56 halfway out and 0 from the rim on.
    const float r = std::min(glm::length(q - glm::vec2(0.5f)) * 2.0f, 1.0f);
    return (1.0f - r * r) * (1.0f - r * r);
  }, Rgb(1, 1, 1));
}

void SpeechBubble(Painter& p) {
  const float top = p.top();
  // Reserves the lowest 12% of the height for the tail. At 128 × 64 the top is 0.5 and the tail
  // 0.06, so the body spans y = 0.07 to 0.49; the tail's base at 0.08 overlaps it and leaves no
  // gap.
  const float tail = 0.12f * top;
  p.Fill(RoundRect({0.5f, 0.5f * (top + tail)}, {0.48f, 0.5f * (top - tail) - 0.01f}, 0.08f), Rgb(1, 1, 1));
  p.Fill(Polygon({{0.44f, tail + 0.02f}, {0.56f, tail + 0.02f}, {0.50f, 0.005f}}), Rgb(1, 1, 1));
}

// A plain rounded panel filling the picture: the backdrop of labels and prompts.
void RoundPanel(Painter& p) {
  const float top = p.top();
  p.Fill(RoundRect({0.5f, 0.5f * top}, {0.49f, 0.5f * top - 0.01f}, 0.12f), Rgb(1, 1, 1));
}

void PadRing(Painter& p) { p.Fill(Ring({0.5f, 0.5f}, 0.47f, 0.37f), Rgb(1, 1, 1)); }

// The screen-edge marker: a disc for an icon with an arrow head above it, twice as tall as
// wide so that, turned about its middle, the head points away from the disc.
void Arrow(Painter& p) {
  const glm::vec2 c(0.5f, 0.5f * p.top());
  const glm::vec4 rim = Rgb(0.16f, 0.10f, 0.05f, 0.9f);
  const glm::vec4 warm = Rgb(1.0f, 0.64f, 0.12f);
  p.Fill(Polygon({{0.5f, c.y + 0.98f}, {0.96f, c.y + 0.36f}, {0.04f, c.y + 0.36f}}), rim);
  p.Fill(Polygon({{0.5f, c.y + 0.90f}, {0.86f, c.y + 0.41f}, {0.14f, c.y + 0.41f}}), warm);
  // Painted after the head to cover the middle of its base: the disc reaches 0.48 above the centre
  // while the head starts at 0.36, so the two join without a seam.
  p.Fill(Circle(c, 0.48f), rim);
  p.Fill(Circle(c, 0.44f), warm);
  p.Fill(Circle(c, 0.37f), Rgb(1, 1, 1));
}


// ---- Faces for the emoji bubbles over the patients' heads. ----

void Face(Painter& p, glm::vec4 skin) {
  p.Fill(Circle({0.5f, 0.5f}, 0.44f), Rgb(0.35f, 0.25f, 0.10f));
  p.Fill(Circle({0.5f, 0.5f}, 0.41f), skin);
}
void Eyes(Painter& p, float y = 0.60f) {
  for (float x : {0.36f, 0.64f}) p.Fill(Ellipse({x, y}, {0.045f, 0.07f}, 0.0f), Rgb(0.25f, 0.17f, 0.08f));
}
// A smile: the lower half of a ring.
void Smile(Painter& p, float width) {
  // `width` is the outer radius and the stroke is 0.05 thick. Cutting at 0.42, a little below the
  // ring's centre, shortens the arc to less than a half circle; a width of 0.24 reaches down to y
  // = 0.22.
  p.Fill(Both(Ring({0.5f, 0.46f}, width, width - 0.05f), [](glm::vec2 q) { return q.y < 0.42f; }),
         Rgb(0.45f, 0.20f, 0.10f));
}

void Sick(Painter& p) {
  Face(p, Rgb(0.70f, 0.86f, 0.48f));
  Eyes(p);
  // The three strokes share their end points, and their round ends join them into one wavy mouth.
  p.Fill(Capsule({0.34f, 0.32f}, {0.44f, 0.36f}, 0.025f), Rgb(0.25f, 0.40f, 0.15f));
  p.Fill(Capsule({0.44f, 0.36f}, {0.56f, 0.30f}, 0.025f), Rgb(0.25f, 0.40f, 0.15f));
  p.Fill(Capsule({0.56f, 0.30f}, {0.66f, 0.34f}, 0.025f), Rgb(0.25f, 0.40f, 0.15f));
}

void Hurt(Painter& p) {
  Face(p, Rgb(1.0f, 0.84f, 0.30f));
  Eyes(p);
  p.Fill(Ellipse({0.5f, 0.30f}, {0.10f, 0.06f}, 0.0f), Rgb(0.45f, 0.20f, 0.10f));
  p.Fill(RoundRect({0.66f, 0.74f}, {0.16f, 0.06f}, 0.03f, 30.0f), Rgb(0.96f, 0.86f, 0.74f));
  p.Fill(RoundRect({0.66f, 0.74f}, {0.05f, 0.045f}, 0.01f, 30.0f), Rgb(0.99f, 0.95f, 0.90f));
}

void Fever(Painter& p) {
  Face(p, Rgb(1.0f, 0.62f, 0.45f));
  Eyes(p);
  p.Fill(Ellipse({0.5f, 0.30f}, {0.07f, 0.05f}, 0.0f), Rgb(0.45f, 0.20f, 0.10f));
  p.Fill(Capsule({0.62f, 0.30f}, {0.86f, 0.12f}, 0.035f), Rgb(0.96f, 0.96f, 0.98f));
  p.Fill(Circle({0.86f, 0.12f}, 0.05f), Rgb(0.90f, 0.20f, 0.20f));
}

void Happy(Painter& p) {
  Face(p, Rgb(1.0f, 0.84f, 0.30f));
  Eyes(p);
  Smile(p, 0.24f);
}

void Relieved(Painter& p) {
  Face(p, Rgb(1.0f, 0.84f, 0.30f));
  for (float x : {0.36f, 0.64f}) {
    // Closed eyes: the low part of a small ring, cut just under its centre in the same way as the
    // smile.
    p.Fill(Both(Ring({x, 0.62f}, 0.07f, 0.04f), [](glm::vec2 q) { return q.y < 0.60f; }), Rgb(0.25f, 0.17f, 0.08f));
  }
  Smile(p, 0.18f);
  for (float x : {0.26f, 0.74f}) p.Fill(Circle({x, 0.44f}, 0.06f), Rgb(1.0f, 0.60f, 0.55f, 0.8f));
}

void Spare(Painter& p) {
  const glm::vec4 red = Rgb(0.92f, 0.28f, 0.36f);
  p.Fill(Circle({0.35f, 0.60f}, 0.20f), red);
  p.Fill(Circle({0.65f, 0.60f}, 0.20f), red);
  // Its upper corners sit on the outer edges of the two circles: at y = 0.54 the left circle's
  // edge is at x ≈ 0.16. Moving or resizing a circle alone would put a notch in the heart's side.
  p.Fill(Polygon({{0.16f, 0.54f}, {0.84f, 0.54f}, {0.50f, 0.12f}}), red);
  p.Fill(Ellipse({0.32f, 0.66f}, {0.05f, 0.08f}, -30.0f), Rgb(1, 1, 1, 0.6f));
}

// A bed seen from the side, for the bubble of a patient waiting for one.
void Bed(Painter& p) {
  const glm::vec4 frame = Rgb(0.40f, 0.55f, 0.75f);
  p.Fill(RoundRect({0.5f, 0.40f}, {0.40f, 0.07f}, 0.03f), frame);
  p.Fill(RoundRect({0.14f, 0.48f}, {0.05f, 0.24f}, 0.02f), frame);
  p.Fill(RoundRect({0.86f, 0.40f}, {0.05f, 0.16f}, 0.02f), frame);
  p.Fill(RoundRect({0.52f, 0.52f}, {0.32f, 0.06f}, 0.04f), Rgb(0.96f, 0.96f, 0.98f));
  p.Fill(RoundRect({0.28f, 0.62f}, {0.09f, 0.05f}, 0.04f), Rgb(0.98f, 0.98f, 1.0f));
  p.Fill(RoundRect({0.60f, 0.60f}, {0.24f, 0.06f}, 0.04f), Rgb(0.55f, 0.80f, 0.95f));
}

// One row of the table. The size is in pixels, and its ratio sets the y range the paint function
// has to work in.
struct Picture {
  const char* name;
  void (*paint)(Painter&);
  int width, height;
};

// Adding a row is enough to make a new picture available through IconSprite. Names must be unique,
// because image and sprite names are built from them. The paint callbacks keep references to these
// rows, so the table has to live as long as the program does.
constexpr Picture kPictures[] = {
    {"Cash", &Cash, kIconSize, kIconSize},       {"Gem", &Gem, kIconSize, kIconSize},
    {"Wood", &Wood, kIconSize, kIconSize},       {"Aloe", &Aloe, kIconSize, kIconSize},
    {"Gauze", &Gauze, kIconSize, kIconSize},     {"Herb", &Herb, kIconSize, kIconSize},
    {"Vial", &Vial, kIconSize, kIconSize},       {"Bandage", &Bandage, kIconSize, kIconSize},
    {"Pill", &Pill, kIconSize, kIconSize},       {"Syrup", &Syrup, kIconSize, kIconSize},
    {"Waste", &Waste, kIconSize, kIconSize},     {"Litter", &Litter, kIconSize, kIconSize},
    {"Particle", &Particle, 32, 32},             {"SpeechBubble", &SpeechBubble, 128, 64},
    {"RoundPanel", &RoundPanel, 128, 64},
    {"PadRing", &PadRing, kIconSize, kIconSize}, {"Sick", &Sick, kIconSize, kIconSize},
    {"Hurt", &Hurt, kIconSize, kIconSize},       {"Fever", &Fever, kIconSize, kIconSize},
    {"Happy", &Happy, kIconSize, kIconSize},     {"Relieved", &Relieved, kIconSize, kIconSize},
    {"Spare", &Spare, kIconSize, kIconSize},     {"Bed", &Bed, kIconSize, kIconSize},
    {"Arrow", &Arrow, kIconSize, 2 * kIconSize},
};

// The particle picture is stored under the particle system's own image name, so that system and
// the sprite share one image; \"Cash\" becomes \"icon_Cash\".
std::string ImageName(std::string_view name) {
  if (name == "Particle") return ParticleSystem::kImage;
  return "icon_" + std::string(name);
}

}  // namespace

// Can be called repeatedly: images and sprites are checked separately and only absent ones are
// added, so an entry already present under a name is kept.
void RegisterIcons() {
  ImageLibrary& images = ImageLibrary::Instance();
  AssetRegistry& assets = AssetRegistry::Instance();
  for (const Picture& picture : kPictures) {
    const std::string image = ImageName(picture.name);
    if (images.Peek(image) == nullptr) {
      // Painted when first drawn: a headless run never spends time on pictures.
      images.SetPainted(image, picture.width, picture.height, [&picture] {
        // Runs when the image is needed, not during registration. The painter is local, so its
        // working pixels are freed once the bytes are handed over.
        Painter painter(picture.width, picture.height);
        picture.paint(painter);
        return painter.Take();
      });
    }
    const std::string sprite = std::string(picture.name) + "Icon";
    if (assets.Find<Sprite>(sprite) == nullptr) assets.Add<Sprite>(sprite).image = image;
  }
}

// Returns null for a name that is not in the table. For \"Cash\" it looks up the sprite
// \"CashIcon\", whose image is \"icon_Cash\".
const Sprite* IconSprite(std::string_view name) {
  const auto known = std::find_if(std::begin(kPictures), std::end(kPictures),
                                  [&](const Picture& p) { return name == p.name; });
  // Leaves early so that an unknown name neither triggers registration nor finds an unrelated
  // sprite that happens to end in \"Icon\".
  if (known == std::end(kPictures)) return nullptr;
  const std::string sprite = std::string(name) + "Icon";
  const Sprite* found = AssetRegistry::Instance().Find<Sprite>(sprite);
  // Sprites and images live in separate registries, so a sprite can be present while its image is
  // not; both are checked. The sprite is then looked up again, as it may have just been created.
  if (found == nullptr || ImageLibrary::Instance().Peek(found->image) == nullptr) {
    RegisterIcons();
    found = AssetRegistry::Instance().Find<Sprite>(sprite);
  }
  return found;
}

}  // namespace clinic::content
