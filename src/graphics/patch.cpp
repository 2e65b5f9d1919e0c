// Pieces of the framebuffer kept and put back.

#include <algorithm>
#include <cstring>

#include "graphics/canvas.h"
#include "graphics/graphics.h"

// Copies a rectangle of framebuffer pixels into a patch and later writes them back at the same
// place. A patch with no pixels stands for nothing kept, and putting it back does nothing.
ScreenPatch KeepScreenPatch(const PixelBox& box) {
    ScreenPatch patch;
    patch.Box = box;
    const Platform::Surface& screen = Canvas.Screen;
    if (!CanvasReady() || box.Empty()) return patch;
    int32_t x1 = box.Left, x2 = box.Right, y1 = box.Top, y2 = box.Bottom;
    // Widens to every framebuffer pixel touched: at ratio 1.5, drawing columns 1..1 become 1..2.
    FramebufferSpan(x1, x2);
    FramebufferSpan(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, screen.Width - 1);
    y2 = std::min(y2, screen.Height - 1);
    // A box wholly off the screen ends up reversed by the clamping.
    if (x2 < x1 || y2 < y1) return patch;
    patch.Left = x1;
    patch.Top = y1;
    patch.Width = x2 - x1 + 1;
    patch.Height = y2 - y1 + 1;
    patch.Pixels.resize(std::size_t(patch.Width) * std::size_t(patch.Height));
    // Row by row, because the patch is packed without gaps while screen rows lie Stride pixels
    // apart.
    for (int32_t row = 0; row < patch.Height; ++row)
        std::memcpy(&patch.Pixels[std::size_t(row) * patch.Width],
                    screen.Pixels + int64_t(y1 + row) * screen.Stride + x1,
                    std::size_t(patch.Width) * sizeof(uint32_t));
    return patch;
}

void PutBackScreenPatch(const ScreenPatch& patch) {
    const Platform::Surface& screen = Canvas.Screen;
    if (!CanvasReady() || patch.Pixels.empty()) return;
    // Left and Top were clamped to 0 or more when kept, so only the far edges can overrun.
    if (patch.Left + patch.Width > screen.Width || patch.Top + patch.Height > screen.Height) return;
    for (int32_t row = 0; row < patch.Height; ++row)
        std::memcpy(screen.Pixels + int64_t(patch.Top + row) * screen.Stride + patch.Left,
                    &patch.Pixels[std::size_t(row) * patch.Width],
                    std::size_t(patch.Width) * sizeof(uint32_t));
    // MarkDirty takes drawing coordinates, hence Box rather than the framebuffer fields.
    MarkDirty(patch.Box.Left, patch.Box.Top, patch.Box.Right, patch.Box.Bottom);
}
