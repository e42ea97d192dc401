/*
 * Handles the dump dialog's button. It parses the start and count fields, asks the host for a file
 * name, runs DumpCode, and reports the status and line count through host messages. It returns
 * true only after the file was written.
 */
#include "dump/dump_action.h"

#include <optional>

#include "common/atomic_file.h"
#include "common/file_filters.h"
#include "common/numbers.h"

namespace corvedit {
namespace {

// Both fields are read six characters at most.
constexpr size_t kFieldRead = 6;

}  // namespace

const std::vector<FileFilter>& DumpFileFilters() {
  static const std::vector<FileFilter> filters = {{"Text File  (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  return filters;
}

bool DumpFromDialog(const Rom& rom, Host& host, const std::string& startText, const std::string& countText,
                    bool follow) {
  DumpRequest request;
  request.follow = follow;
  // Only the first six characters of each field are parsed, whatever the field holds. A nonzero
  // result from the parser means the text was rejected.
  if (ParseHex(startText.substr(0, kFieldRead).c_str(), &request.start) != 0) {
    host.Message(Owner::Dialog, "Invalid hex characters in address start.", "Error");
    return false;
  }
  if (ParseDecimal(countText.substr(0, kFieldRead).c_str(), &request.lines) != 0) {
    host.Message(Owner::Dialog, "Invalid characters in # of lines.", "Error");
    return false;
  }
  // A cancelled file dialog returns quietly, with no message.
  const std::optional<std::string> chosen = host.SaveFileName(Owner::Dialog, FileKind::Dump, DumpFileFilters(), "");
  if (!chosen) return false;
  const std::string path = WithDefaultSuffix(*chosen, FileKind::Dump);

  const DumpFileResult result = DumpCode(rom, path, request);
  switch (result.status) {
    case DumpStatus::CantCreate:
      host.Message(Owner::Dialog, WithReason("Can't create file.", result.reason), "Error");
      return false;
    case DumpStatus::CantWrite:
      host.Message(Owner::Dialog, WithReason("Can't write file.", result.reason), "Error");
      return false;
    case DumpStatus::Written:
      break;
  }
  // The path is reported to the host only after a successful write.
  host.FileUsed(FileKind::Dump, path);
  // A short dump still counts as success. It reports, for example, "Code dumped: 120 of 500
  // lines".
  if (result.dump.reachedEnd) {
    host.Message(Owner::Dialog,
                 "Code dumped: " + std::to_string(result.dump.written) + " of " + std::to_string(request.lines) +
                     " lines (the end of the ROM image was reached).",
                 "OK");
  } else {
    host.Message(Owner::Dialog, "Code dumped.", "OK");
  }
  return true;
}

}  // namespace corvedit
