// A limit on the size of the files a process writes (ulimit -f) is a full disk to the game: by
// default the system ends a process whose write goes past it (SIGXFSZ), mid-save; ignored, the
// write fails (EFBIG) and the saver keeps the old file, as for a full disk.
#pragma once

namespace engine::FileSizeLimit {

/// From now on a write past the limit fails instead of ending the process; call before the first write.
void treatAsFullDisk();

} // namespace engine::FileSizeLimit
