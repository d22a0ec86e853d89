#pragma once

namespace clinic {

// One key of an AnimationCurve. Tangents are slopes (value change per unit of time) on the
// side before the key (inTangent) and after it (outTangent). An infinite tangent makes the
// segment it touches a step: the curve holds the earlier key's value until the next key.
struct Keyframe {
  float time;
  float value;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

}  // namespace clinic
