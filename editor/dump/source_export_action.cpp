/*
 * Runs the source export as a command: picks a folder through the host, checks the image and the
 * folder before anything is written, and asks before writing into a folder that is not empty. It
 * then analyses widths, exports and writes the files. Every refusal shows one error naming the
 * folder and returns false.
 */
#include "dump/source_export_action.h"

#include <filesystem>
#include <optional>
#include <string>

#include "analysis/width_analysis.h"
#include "dump/source_export.h"
#include "dump/source_folder.h"

namespace corvedit {

bool ExportSourceCommand(const Rom& rom, const ProjectPaths& paths, Host& host, const std::function<void(bool)>& busy) {
  const std::optional<std::string> folder = host.FolderName(Owner::Frame, FileKind::Source, "");
  if (!folder) return false;
  const auto refuse = [&](const std::string& why) {
    host.Message(Owner::Frame, "Can't export the source to " + *folder + ": " + why + ".", "Error");
    return false;
  };
  // Refused here because ExportSource requires a non-empty image.
  if (ImageSize(rom) == 0) return refuse("the ROM image is empty");
  const std::string base = SourceBaseName(paths.RomPath);
  if (const std::string problem = SourceFolderProblem(*folder, base, {paths.RomPath, paths.ProjectPath}); !problem.empty())
    return refuse(problem);
  if (InspectFolder(*folder) == FolderState::NotEmpty) {
    const std::string question = "The folder " + *folder + " is not empty. " + SourceFileName(base) + ", " +
                                 LinkConfigFileName(base) + " and " + kMakefileName +
                                 " in it will be replaced.\nWrite the source there?";
    if (host.Message(Owner::Frame, question, kExportSourceCaption, Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
      return false;
  }
  // busy brackets only the analysis and the export, not the file writing, and is skipped when no
  // callback was given.
  if (busy) busy(true);
  const SourceExport source = ExportSource(rom, AnalyzeWidths(rom), base);
  if (busy) busy(false);
  // The folder is recorded and success reported only once the files were written.
  if (const std::string problem = WriteSourceFiles(*folder, source); !problem.empty()) return refuse(problem);
  // The next folder dialog starts in this folder.
  host.FileUsed(FileKind::Source, (std::filesystem::path(*folder) / SourceFileName(base)).string());
  host.Message(Owner::Frame, SourceExportSummary(*folder, source, ImageSize(rom)), kExportSourceCaption);
  return true;
}

}  // namespace corvedit
