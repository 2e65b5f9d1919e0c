// The memory platform's own state, shared by its files. For
// src/platform/memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/raster.h"
#include "platform/soft/tiles.h"

struct MemoryState {
    Platform::EventHandlers Handlers;
    std::vector<uint32_t> Pixels;  // the framebuffer, Width x Height, no gaps
    int32_t Width = 0, Height = 0;
    double Ratio = 1;              // framebuffer pixels per drawing coordinate
    Soft::Canvas Canvas;
    DirtyTiles Dirty;
    bool Exists = false;
};
extern MemoryState Mem;
