/*
 * Sorts C library error numbers into the program's file faults with one stateless switch, several
 * numbers sharing a fault where the program makes no difference.
 */
#include "platform/soft/faults.h"

#include <cerrno>

namespace Soft {

Platform::FileFault FaultOfErrno(int error) {
    using Platform::FileFault;
    switch (error) {
    case 0: return FileFault::None;
    case EACCES:
    case EPERM: return FileFault::NoPermission;
    case ENOENT: return FileFault::NotFound;
    case ENOTDIR: return FileFault::PathNotFolder;
    case EISDIR: return FileFault::IsFolder;
    case EROFS: return FileFault::ReadOnlyMedium;
#ifdef EDQUOT  // no quotas in every C library
    // Falls through to ENOSPC, so a used-up quota is reported as a full medium.
    case EDQUOT:
#endif
    case ENOSPC: return FileFault::MediumFull;
    case EFBIG: return FileFault::FileTooLarge;
    case ENAMETOOLONG: return FileFault::NameTooLong;
    case EIO: return FileFault::InputOutput;
    default: return FileFault::Other;
    }
}

}  // namespace Soft
