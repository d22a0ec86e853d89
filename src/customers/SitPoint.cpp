#include "customers/SitPoint.h"

#include "platform/scene/Transform.h"
#include "production/ItemHoarder.h"

namespace clinic {

glm::vec3 SitPoint::position() const { return transform().position(); }
glm::vec3 SitPoint::forward() const { return transform().forward(); }
glm::vec3 SitPoint::PlatePos() const { return hoarder ? hoarder->transform().position() : position(); }

}  // namespace clinic
