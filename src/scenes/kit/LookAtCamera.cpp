/*
 * Passes the eye, target and up vectors to the shared look-at helper.
 */
#include "scenes/kit/LookAtCamera.h"

#include "render/DrawHelpers.h"

namespace democore {

void LookAtCamera::apply() const
{
    lookAt(position, target, up);
}

} // namespace democore
