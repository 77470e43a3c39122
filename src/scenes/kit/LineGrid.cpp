#include "scenes/kit/LineGrid.h"

#include "render/VertexBatch.h"

namespace democore {

void LineGrid::add(VertexBatch& batch, float extent, float step, float y, const demomath::Color3& color, float alpha)
{
    batch.beginRun();
    // d is stepped by adding, not multiplied out, so the lines fall where the scenes always had them.
    int lines = 0;
    for (float d = -extent; d < extent && step > 0.0f && lines < MaxLines; d += step, ++lines) {
        batch.add({d, y, -extent}, color, alpha);
        batch.add({d, y, extent}, color, alpha);
        batch.add({-extent, y, d}, color, alpha);
        batch.add({extent, y, d}, color, alpha);
    }
    batch.endRun();
}

} // namespace democore
