/*
 * Sweeps a band of light across a group of renderers by changing their emission frame by frame.
 * Awake gathers the renderers, Glow records each one's own emission in lit_ and starts the Sweep
 * routine, and Sweep adds glowColor to that emission by how near the renderer's centre is to the
 * band on screen. Restore writes the saved emissions back and empties lit_, both at the end of a
 * sweep and in OnDisable.
 */
#include "ui/GlowLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// Every component of kind T on `node`'s object, and below it when `below`.
template <class T>
void Collect(const Transform& node, bool below, std::vector<Ref<T>>& out) {
  for (const auto& c : node.gameObject().components()) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(Ref<T>(t));
  }
  if (!below) return;
  for (const Transform* child : node.children()) Collect(*child, true, out);
}

}  // namespace

// The lists are gathered only here, so a renderer added below later does not take part.
void GlowLine::Awake() {
  meshes_.clear();
  models_.clear();
  Collect(transform(), IncludeChildren, meshes_);
  Collect(transform(), IncludeChildren, models_);
  Reset();
}

void GlowLine::Reset() { glowmat_ = Material{}; }

void GlowLine::Update() {
  if (Input::GetKeyDown(Key::Space)) Glow();
}

void GlowLine::Glow() {
  if (!isActiveAndEnabled()) return;
  if (sweep_) {
    StopRoutine(sweep_);  // the renderers keep their own glow from the first sweep
  } else {
    lit_.clear();
    for (const Ref<MeshRenderer>& m : meshes_) {
      if (MeshRenderer* r = m.get()) lit_.push_back(Lit{m, {}, glm::vec3(r->GetColor("_EmissionColor"))});
    }
    for (const Ref<ModelRenderer>& m : models_) {
      if (ModelRenderer* r = m.get()) lit_.push_back(Lit{{}, m, r->emission});
    }
  }
  sweep_ = StartRoutine(Sweep());
}

void GlowLine::OnDisable() {
  StopRoutine(sweep_);
  // The routine is stopped first, so no later step can light the parts again after their emission
  // is restored.
  Restore();
  Reset();
}

void GlowLine::Restore() {
  for (const Lit& lit : lit_) SetGlow(lit, lit.own);
  lit_.clear();
}

void GlowLine::SetGlow(const Lit& lit, const glm::vec3& emission) {
  if (MeshRenderer* m = lit.mesh.get()) m->SetColor("_EmissionColor", glm::vec4(emission, 1.0f));
  if (ModelRenderer* m = lit.model.get()) m->emission = emission;
}

void GlowLine::Bounds(const Lit& lit, glm::vec3& centre, glm::vec3& extents) const {
  // A shape's box through its node; a model counts as the unit box of its node (its parts
  // are only built by the renderer).
  const Transform* node = nullptr;
  glm::vec3 size(1.0f), offset(0.0f);
  if (const MeshRenderer* m = lit.mesh.get()) {
    node = &m->transform();
    size = m->size;
    offset = m->offset;
  } else if (const ModelRenderer* m = lit.model.get()) {
    node = &m->transform();
  }
  if (!node) {
    centre = extents = glm::vec3(0.0f);
    return;
  }
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner's signs: i = 5 gives (+, -, +). All eight are transformed
    // because a rotated box can reach furthest at any of them.
    const glm::vec3 corner = offset + 0.5f * size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 world = node->TransformPoint(corner);
    lo = glm::min(lo, world);
    hi = glm::max(hi, world);
  }
  centre = 0.5f * (lo + hi);
  extents = 0.5f * (hi - lo);
}

glm::vec4 GlowLine::ScreenRect(const glm::vec3& centre, const glm::vec3& extents) {
  const Camera* cam = Camera::main();
  if (!cam) return glm::vec4(0.0f);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = centre + extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec2 v(cam->WorldToViewportPoint(corner));
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Packed as min x, max x, min y, max y; Sweep reads the components in that order.
  return glm::vec4(lo.x, hi.x, lo.y, hi.y);
}

Routine GlowLine::Sweep() {
  // The box around every part, taken once: the band crosses the whole thing.
  glm::vec3 centre(0.0f), extents(0.0f);
  if (!lit_.empty()) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Lit& lit : lit_) {
      glm::vec3 c(0.0f), e(0.0f);
      Bounds(lit, c, e);
      lo = glm::min(lo, c - e);
      hi = glm::max(hi, c + e);
    }
    centre = 0.5f * (lo + hi);
    extents = 0.5f * (hi - lo);
  }
  const glm::vec2 start(1.0f, -1.0f), end(-1.0f, 1.0f);
  const float duration = std::max(Duration, 0.0f);
  float t = 0.0f;
  // The loop is entered only with a duration above 0, so t / duration never divides by zero.
  while (t < duration) {
    t = std::min(t + Time::deltaTime(), duration);
    const float f = std::clamp(t / duration, 0.0f, 1.0f);
    glowmat_.ScreenBound = ScreenRect(centre, extents);
    glowmat_.GlowTexOffset = start + (end - start) * f;
    // The band's middle runs from just before the first corner to just past the far one.
    const float along = (1.0f - glowmat_.GlowTexOffset.x) * 0.5f;
    const float w = std::max(bandWidth, 1e-3f);
    // While the offset's x goes from 1 to -1, along goes from 0 to 1. With bandWidth 0.2, along =
    // 0.25 gives band = -0.2 + 1.4 * 0.25 = 0.15.
    const float band = -w + (1.0f + 2.0f * w) * along;
    const glm::vec4 rect = glowmat_.ScreenBound;
    // The floor keeps the divisions below defined when the rectangle is flat or there is no
    // camera.
    const glm::vec2 span(std::max(rect.y - rect.x, 1e-6f), std::max(rect.w - rect.z, 1e-6f));
    for (const Lit& lit : lit_) {
      glm::vec3 c(0.0f), e(0.0f);
      Bounds(lit, c, e);
      const Camera* cam = Camera::main();
      const glm::vec2 v = cam ? glm::vec2(cam->WorldToViewportPoint(c)) : glm::vec2(0.0f);
      // The part's place along the rectangle's diagonal: 0 at the minimum corner, 1 at the maximum
      // one.
      const float u = 0.5f * ((v.x - rect.x) / span.x + (v.y - rect.z) / span.y);
      // The light falls off linearly to 0 at distance w: with w = 0.2 and band = 0.15, a part at u
      // = 0.25 gets 0.5.
      const float light = std::max(0.0f, 1.0f - std::abs(u - band) / w);
      SetGlow(lit, lit.own + glowColor * light);
    }
    co_await EndOfFrame{};
  }
  Restore();
  Reset();
  // An empty handle makes the next Glow record the emissions anew, which it needs since Restore
  // emptied lit_.
  sweep_ = {};
}

}  // namespace clinic
