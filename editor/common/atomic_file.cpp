#include "common/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvedit {

bool WriteAll(std::FILE* file, const void* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, file) == size;
}

std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + "\n\n" + reason;
}

namespace {

std::string Reason(int error) { return error ? std::strerror(error) : "Input/output error"; }

WriteResult Failed(int error) { return {false, Reason(error)}; }
WriteResult Failed(std::string reason) { return {false, std::move(reason)}; }
// A failure once the new bytes had begun to be written.
WriteResult FailedWriting(std::string reason) { return {false, std::move(reason), true}; }

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Runs `write` on `file`; the reason when it or the flush failed.
bool Produce(std::FILE* file, const std::function<bool(std::FILE*)>& write, std::string* reason) {
  errno = 0;
  const bool written = write(file);
  const int error = errno;
  if (!written) {
    *reason = Reason(error);
    return false;
  }
  if (std::fflush(file) != 0 || std::ferror(file)) {
    *reason = Reason(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string TemporaryPrefix(const std::string& target) {
  // ".NAME." + a process id of up to 10 digits + "." + a number of up to 20 digits + the
  // suffix must stay within the 255 bytes a file name may hold, however long NAME is.
  constexpr size_t kNameMax = 255;
  const size_t room = kNameMax - (1 + 1 + 10 + 1 + 20 + kTemporarySuffix.size());
  std::string name = NameOf(target);
  if (name.size() > room) {
    size_t cut = room;
    // Never in the middle of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + ".";
}

#if !defined(_WIN32)

namespace {

struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int value) : fd(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int value = fd;
    fd = -1;
    return value;
  }
};

// Creates a new file beside `target` under a name no file has: the names only grow, so they
// never run out. Its path goes to `created`; -1 with errno set when the folder takes none.
int CreateTemporary(const std::string& target, std::string* created) {
  const std::string stem = FolderOf(target) + "/" + TemporaryPrefix(target) + std::to_string(getpid()) + ".";
  for (unsigned long long number = 0;; ++number) {
    std::string name = stem + std::to_string(number);
    name += kTemporarySuffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *created = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
}

// Removes what saves of `target` that were killed half-way left beside it: new files named
// as CreateTemporary names them, by a process that no longer runs. A living process's file
// is a save still going on, and is left alone.
void RemoveLeftovers(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TemporaryPrefix(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() + kTemporarySuffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(kTemporarySuffix))
      continue;
    const std::string middle(name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size()));
    char* end = nullptr;
    const unsigned long pid = std::strtoul(middle.c_str(), &end, 10);
    if (end == middle.c_str() || *end != '.' || pid == 0 || pid > static_cast<unsigned long>(INT_MAX)) continue;
    if (static_cast<pid_t>(pid) != getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    ::unlinkat(dirfd(dir), std::string(name).c_str(), 0);
  }
  ::closedir(dir);
}

// Copies the whole of `from` to the start of `to` and cuts `to` there.
bool CopyAll(int from, int to, std::string* reason) {
  char buffer[1 << 16];
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *reason = Reason(errno);
      return false;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        *reason = Reason(put < 0 ? errno : ENOSPC);
        return false;
      }
      done += put;
    }
    at += got;
  }
  if (::ftruncate(to, at) != 0) {
    *reason = Reason(errno);
    return false;
  }
  return true;
}

// A copy of the old bytes of `fd`, on the disk, beside the file where its folder allows it,
// else in the system's folder for temporary files that outlive a restart. Its path goes to
// `path`; -1 when none could be made.
int KeepOldBytes(const std::string& target, int fd, std::string* path, std::string* reason) {
  int copy = CreateTemporary(target, path);
  if (copy < 0) {
    std::error_code error;
    std::string folder = "/var/tmp";
    if (::access(folder.c_str(), W_OK) != 0) folder = std::filesystem::temp_directory_path(error).string();
    std::string name = folder + "/corvedit-old-bytes-XXXXXX";
    copy = ::mkstemp(name.data());
    if (copy < 0) {
      *reason = Reason(errno);
      return -1;
    }
    *path = name;
  }
  if (!CopyAll(fd, copy, reason) || ::fsync(copy) != 0) {
    if (reason->empty()) *reason = Reason(errno);
    ::close(copy);
    ::unlink(path->c_str());
    return -1;
  }
  return copy;
}

// Writes the file in place, for a file whose name cannot be given to a new file.
WriteResult WriteInPlace(const std::string& target, const struct stat& old,
                         const std::function<bool(std::FILE*)>& write) {
  // The new bytes in full first: a write that fails there changes nothing.
  std::FILE* fresh = std::tmpfile();
  if (!fresh) return Failed(errno);
  struct Closer {
    std::FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{fresh};
  std::string reason;
  if (!Produce(fresh, write, &reason)) return FailedWriting(reason);
  const off_t size = ::lseek(fileno(fresh), 0, SEEK_END);
  if (size < 0) return FailedWriting(Reason(errno));

  Descriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.fd < 0) return Failed(errno);
  std::string copyPath;
  Descriptor copy(KeepOldBytes(target, file.fd, &copyPath, &reason));
  if (copy.fd < 0) return Failed("No room for a copy of the old bytes: " + reason);
  // The space the file grows by is taken before its first byte changes, so that a full
  // disk refuses the write here.
  if (size > old.st_size) {
    const int error = ::posix_fallocate(file.fd, 0, size);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
      const int ignored = ::ftruncate(file.fd, old.st_size);
      (void)ignored;
      ::unlink(copyPath.c_str());
      return FailedWriting(Reason(error));
    }
  }
  if (!CopyAll(fileno(fresh), file.fd, &reason) || ::fsync(file.fd) != 0) {
    if (reason.empty()) reason = Reason(errno);
    // The old bytes go back; the copy stays should even that fail.
    std::string ignored;
    if (CopyAll(copy.fd, file.fd, &ignored) && ::fsync(file.fd) == 0) ::unlink(copyPath.c_str());
    return FailedWriting(reason);
  }
  ::unlink(copyPath.c_str());
  return {true, {}};
}

// A device or a pipe, written as a stream.
WriteResult WriteStream(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.fd < 0) return Failed(errno);
  std::FILE* file = ::fdopen(fd.fd, "wb");
  if (!file) return Failed(errno);
  fd.release();
  std::string reason;
  const bool ok = Produce(file, write, &reason);
  if (std::fclose(file) != 0 && ok) return FailedWriting(Reason(errno));
  return ok ? WriteResult{true, {}} : FailedWriting(reason);
}

// Flushes the folder's entries, so that the rename itself is on the disk.
void SyncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

std::string WriteTargetOf(const std::string& path) {
  std::string at = path;
  // As the system follows links, at most 40 of them.
  for (int links = 0; links < 40; ++links) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (::stat(at.c_str(), &st) == 0) {
      // A link to an existing file: the system knows where it leads (also through /proc).
      if (char* real = ::realpath(at.c_str(), nullptr)) {
        at = real;
        std::free(real);
      }
      break;
    }
    // A link to a name that does not exist yet: that name is created.
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
    if (length <= 0) break;
    link.resize(static_cast<size_t>(length));
    at = link.front() == '/' ? link : FolderOf(at) + "/" + link;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(at, error);
  return error ? at : absolute.string();
}

WriteResult WriteFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write, OutputKind kind) {
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Failed(errno);
  if (exists && !S_ISREG(old.st_mode)) {
    if (S_ISDIR(old.st_mode)) return Failed(EISDIR);
    if (kind == OutputKind::Text && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode) || S_ISSOCK(old.st_mode)))
      return WriteStream(path, write);
    return Failed("Not a regular file");
  }

  const std::string target = WriteTargetOf(path);
  RemoveLeftovers(target);
  // A file the user may not write is refused, as writing it in place would be: renaming
  // over it would succeed.
  if (exists && ::access(target.c_str(), W_OK) != 0) return Failed(errno);

  // Several names of one file all keep showing it, and a file of another owner stays theirs.
  const bool superuser = geteuid() == 0;
  if (exists && (old.st_nlink > 1 || (!superuser && old.st_uid != geteuid()))) return WriteInPlace(target, old, write);

  std::string temporary;
  Descriptor fd(CreateTemporary(target, &temporary));
  if (fd.fd < 0) {
    const int error = errno;
    // A folder that takes no new name: the file itself may still be written.
    if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, old, write);
    return Failed(error);
  }
  std::string reason;
  const auto fail = [&](std::string why) {
    ::unlink(temporary.c_str());
    return FailedWriting(std::move(why));
  };
  if (exists) {
    struct stat made;
    if (::fstat(fd.fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd.fd, old.st_uid, old.st_gid) != 0) {
      // The owner or the group could not be kept on a new file.
      ::unlink(temporary.c_str());
      return WriteInPlace(target, old, write);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd.fd, old.st_mode & 07777) != 0) return fail(Reason(errno));
  }
  std::FILE* file = ::fdopen(fd.fd, "wb");
  if (!file) return fail(Reason(errno));
  const int raw = fd.release();
  bool ok = Produce(file, write, &reason);
  if (ok && ::fsync(raw) != 0) {
    ok = false;
    reason = Reason(errno);
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = Reason(errno);
  }
  if (!ok) return fail(reason);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(Reason(errno));
  SyncFolder(FolderOf(target));
  return {true, {}};
}

#else

std::string WriteTargetOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

WriteResult WriteFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write, OutputKind) {
  const std::string target = WriteTargetOf(path);
  std::string temporary;
  std::FILE* file = nullptr;
  for (unsigned long long number = 0; !file; ++number) {
    temporary = FolderOf(target) + "/" + TemporaryPrefix(target) + std::to_string(number) + std::string(kTemporarySuffix);
    file = std::fopen(temporary.c_str(), "wbx");
    if (!file && errno != EEXIST) return Failed(errno);
  }
  std::string reason;
  bool ok = Produce(file, write, &reason);
  ok = std::fclose(file) == 0 && ok;
  // std::rename does not replace an existing file on Windows.
  if (ok && !MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    reason = "The file could not be replaced";
  }
  if (!ok) std::remove(temporary.c_str());
  return ok ? WriteResult{true, {}} : FailedWriting(reason);
}

#endif

bool SameFileTarget(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  const std::filesystem::path first = std::filesystem::weakly_canonical(WriteTargetOf(a), error);
  if (error) return false;
  const std::filesystem::path second = std::filesystem::weakly_canonical(WriteTargetOf(b), error);
  return !error && first == second;
}

}  // namespace corvedit
