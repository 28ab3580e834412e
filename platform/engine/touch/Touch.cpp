/*
 * Converts the touch's current world location to view coordinates through the director's view.
 */
#include "engine/touch/Touch.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"

namespace engine {

Point Touch::getLocationInView() const
{
    return Director::getInstance()->getGLView()->worldToView(m_location);
}

} // namespace engine
