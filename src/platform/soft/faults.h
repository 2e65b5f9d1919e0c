// The C library's error numbers (errno) as the program's kinds of file
// faults, for the platforms whose files go through it. Plain C++.
#pragma once

#include "platform/platform.h"

namespace Soft {

// 0 is None; an error the program does not tell apart is Other.
Platform::FileFault FaultOfErrno(int error);

}  // namespace Soft
