// Replacing a file that holds the user's data without ever leaving it half written.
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

// Writes a new file in the same folder as `path` through `write` (which returns false when
// any write failed), flushes and closes it, then renames it over `path`. Returns false when
// any step failed; the temporary file is then removed and `path` is left exactly as it was.
// When `path` is a symbolic link, the file it names is replaced; an existing file that the
// user may not write is refused.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace corvedit
