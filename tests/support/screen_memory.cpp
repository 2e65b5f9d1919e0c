// The screen fixture on the memory platform.

#include "platform/memory/memory.h"
#include "support/screen_platform.h"

namespace screen_platform {

void Show() {}

void ResizeTo(int32_t width, int32_t height) { Memory::Resize(width, height); }

void CreatedAgain() { Memory::CreatedAgain(); }

}  // namespace screen_platform
