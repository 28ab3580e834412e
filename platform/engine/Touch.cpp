/*
 * Converts a touch's stored location to view coordinates through the director's GL view.
 */
#include "engine/Touch.h"

#include "engine/Director.h"
#include "engine/GLView.h"

namespace engine {

Point Touch::getLocationInView() const
{
    return Director::getInstance()->getGLView()->worldToView(m_location);
}

} // namespace engine
