/*
 * Sorts the errno values of failed file calls into a few failure codes by a plain switch.
 */
#include "common/failure.h"

#include <cerrno>

namespace quil {

int fileFailureCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return failure::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return failure::kDiskFull;
    // When an existing file is opened for its content, openRegularFile catches EACCES and EPERM
    // first and reports kBadFileMode instead.
    case EROFS:
    case EACCES:
    case EPERM:
      return failure::kDiskWriteProtected;
    case ENOTDIR:
      return failure::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
      return failure::kBadFileName;
    case EMFILE:
    case ENFILE:
      return failure::kTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return failure::kDiskNotReady;
    case EEXIST:
      return failure::kFileAlreadyExists;
    default:
      return failure::kDiskMediaError;
  }
}

}  // namespace quil
