/*
 * Checks and fills the folder that the source export writes into. SourceFolderProblem inspects a
 * folder before anything is written. It refuses a folder that is one of the `kept` files or holds
 * one of them, and a folder where a written or built file name would resolve to a kept file. It
 * also refuses a written name that already exists as a link or as something other than a regular
 * file. WriteSourceFiles then creates the folder and writes the three texts of a SourceExport
 * through WriteFileSafely, and SourceExportSummary turns the same SourceExport into the report
 * text.
 */
#include "dump/source_folder.h"

#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"

namespace corvedit {
namespace {

namespace fs = std::filesystem;

// fs::equivalent resolves both paths, links included; with the error_code overload a missing or
// unreadable path gives false instead of an exception, so a folder that does not exist yet never
// matches a kept file.
bool Same(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// The folder a file lies in, as the file's path names it.
fs::path FolderOf(const std::string& file) {
  // When the path cannot be made absolute, the parent of the path as given is used instead.
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  return error ? fs::path(file).parent_path() : absolute.parent_path();
}

// The three files WriteSourceFiles writes; SourceFolderProblem adds the object file and the
// rebuilt ROM to these only for its clash check, as those come from the build and are not written
// here.
std::vector<std::string> WrittenFiles(const std::string& base) {
  return {SourceFileName(base), LinkConfigFileName(base), kMakefileName};
}

}  // namespace

// A status error leaves an unknown status, for which fs::exists is false, so it counts as Missing;
// a directory that cannot be listed counts as NotEmpty, since only a successful iteration that
// finds nothing gives Empty.
FolderState InspectFolder(const std::string& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) return FolderState::Missing;
  if (!fs::is_directory(status)) return FolderState::NotAFolder;
  fs::directory_iterator entries(folder, error);
  return !error && entries == fs::directory_iterator() ? FolderState::Empty : FolderState::NotEmpty;
}

// Checks run in a fixed order and the first one that fails gives the answer: kept files against
// the folder itself and against their own folders, then a non-folder, then written and built names
// resolving to a kept file, then written names that exist as links or special files. A folder that
// does not exist passes every check, so a new folder can be chosen.
std::string SourceFolderProblem(const std::string& folder, const std::string& base, const std::vector<std::string>& kept) {
  if (folder.empty()) return "no folder was named";
  for (const std::string& file : kept) {
    // An empty kept path, such as a project not saved yet, is skipped rather than compared.
    if (file.empty()) continue;
    if (Same(folder, file)) return "it is the ROM or the project file";
    if (Same(folder, FolderOf(file))) return "it holds the ROM or the project file";
  }
  if (InspectFolder(folder) == FolderState::NotAFolder) return "it is not a folder";
  std::vector<std::string> names = WrittenFiles(base);
  // The object file and rebuilt ROM are checked only as targets, since the Makefile's build would
  // overwrite them.
  names.push_back(ObjectFileName(base));
  names.push_back(RebuiltRomName(base));
  for (const std::string& name : names) {
    const fs::path path = fs::path(folder) / name;
    for (const std::string& file : kept)
      if (!file.empty() && SameFileTarget(path.string(), file)) return name + " in it is the ROM or the project file";
  }
  for (const std::string& name : WrittenFiles(base)) {
    std::error_code error;
    // symlink_status looks at the entry itself rather than what it points to, so a link is caught
    // even when its target is missing; entries that do not exist yet are fine.
    const fs::file_status status = fs::symlink_status(fs::path(folder) / name, error);
    if (!fs::exists(status)) continue;
    if (fs::is_symlink(status)) return name + " in it is a link; it is not written through";
    if (!fs::is_regular_file(status)) return name + " in it is not a regular file";
  }
  return "";
}

std::string WriteSourceFiles(const std::string& folder, const SourceExport& source) {
  std::error_code error;
  // create_directories reports no error when the folder already exists, so the same call serves a
  // new and an existing folder.
  fs::create_directories(folder, error);
  if (error) return "cannot create the folder: " + error.message();
  // Each name is paired with a pointer into `source`, so the texts are not copied and `source`
  // must stay alive for the loop.
  const std::pair<std::string, const std::string*> files[] = {
      {SourceFileName(source.base), &source.source},
      {LinkConfigFileName(source.base), &source.linkConfig},
      {kMakefileName, &source.makefile},
  };
  // Files are written in this order and the first failure returns at once, so a failure on the
  // Makefile leaves the first two files written.
  for (const auto& file : files) {
    const std::string& text = *file.second;
    const WriteResult written = WriteFileSafely((fs::path(folder) / file.first).string(),
                                                [&text](std::FILE* out) { return WriteAll(out, text); });
    // The reason is appended only when WriteFileSafely gave one, e.g. "cannot write NAME" alone or
    // "cannot write NAME: REASON".
    if (!written) return "cannot write " + file.first + (written.reason.empty() ? "" : ": " + written.reason);
  }
  return "";
}

// An area count of 1 prints "1 area" and any other count "N areas"; imageSize is used only as the
// total after "of" in the data-byte line.
std::string SourceExportSummary(const std::string& folder, const SourceExport& source, uint32_t imageSize) {
  return "Source written to " + folder + ":\n" + SourceFileName(source.base) + " (" + std::to_string(source.lines) +
         " lines), " + LinkConfigFileName(source.base) + " (" + std::to_string(source.areas) +
         (source.areas == 1 ? " area" : " areas") + "), " + kMakefileName + " (builds " + RebuiltRomName(source.base) +
         ")\nInstructions: " + std::to_string(source.instructions) + "\nBytes as data: " +
         std::to_string(source.dataBytes) + " of " + std::to_string(imageSize);
}

}  // namespace corvedit
