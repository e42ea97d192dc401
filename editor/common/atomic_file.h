// The one writer of every file the program and the command line write: a ROM, a project, a
// dump, a report. A user's only copy of a ROM may be the file being saved, so a write never
// leaves it half written, never replaces what is not a regular file, and says why it failed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace corvedit {

// Writes all `size` bytes to `file`; false when the C library took fewer (a full disk, an
// error). Nothing to write always succeeds.
bool WriteAll(std::FILE* file, const void* data, size_t size);
inline bool WriteAll(std::FILE* file, std::string_view text) { return WriteAll(file, text.data(), text.size()); }

enum class OutputKind {
  File,  // a ROM or a project: only a regular file, or a new name, is written
  Text,  // a listing or a report: a device or a pipe (standard output) is written as a stream
};

struct WriteResult {
  bool ok = false;
  // Why it failed, in the system's words ("No space left on device", "Permission denied").
  std::string reason;
  // Whether the new bytes had begun to be written when it failed (the file could be made or
  // opened); false when it failed before.
  bool started = false;
  explicit operator bool() const { return ok; }
};

// Writes `path` through `write`, which returns false when any of its writes failed.
//
// A regular file is replaced whole: the bytes go to a new name beside it (short enough for
// any file name the folder holds), are flushed to the disk, take the old file's mode and
// owner, and the new name is renamed over the old one; then the folder is flushed too. A
// symbolic link stays a link: the file it names is written. Where a new name cannot stand
// in for the file (a folder the user may not write, a file with several names (hard links),
// which all keep showing it, or a file whose owner cannot be given to a new one), the file
// is written in place: the new bytes are made in full first, the space they need is taken
// before the first old byte changes, and a copy of the old bytes is kept until the new ones
// are on the disk.
//
// Anything else (a folder, a device, a pipe) is refused and left alone, except that a Text
// output writes a device or a pipe as a stream. A failure leaves `path` exactly as it was.
// What a save killed half-way left beside a file is removed by the next save of that file.
WriteResult WriteFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write,
                            OutputKind kind = OutputKind::File);

// The file a write to `path` changes: symbolic links followed, a dangling one to the name it
// gives; the path made absolute.
std::string WriteTargetOf(const std::string& path);

// Whether writing `a` would change the file `b` names (or the other way round): the same
// target by name, or one file under two names.
bool SameFileTarget(const std::string& a, const std::string& b);

// A message of the program followed by the system's reason on a line after a blank one;
// the message alone when there is no reason.
std::string WithReason(const std::string& text, const std::string& reason);

// The beginning of the names the writer gives its new files beside `target`, and their end;
// a name between them holds the writing process's id and a number.
std::string TemporaryPrefix(const std::string& target);
inline constexpr std::string_view kTemporarySuffix = ".corvedit-save";

}  // namespace corvedit
