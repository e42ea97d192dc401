// The code dump: a number of listing lines from a SNES address, straight through the image
// or, with follow, along the calls, jumps and returns the control-flow table marks for the
// dump. The lines go to any sink; DumpCode writes them to a file.
//
// Nothing here reads outside RomImage: a start outside the image writes nothing, a straight
// run ends where the image ends (a cut-off last instruction is written as Disassemble writes
// it), and a call or jump whose operand, pointer or target lies outside is not followed.
// The engine's register widths are the same after a dump as before it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/rom.h"

namespace corvedit {

inline constexpr std::string_view kDumpLineEnd = "\r\n";

struct DumpRequest {
  uint32_t start = 0;  // SNES address of the first line
  uint32_t lines = 0;  // lines asked for
  bool follow = false;
  // File offset of the first line; when given, it stands in place of `start` (not every
  // offset is reached through a SNES address, e.g. those past 4 MiB).
  std::optional<uint32_t> offset = std::nullopt;
};

struct DumpResult {
  uint32_t written = 0;     // lines the sink took
  bool reachedEnd = false;  // the end of the image came before the count was used up
  bool sinkFailed = false;  // the sink refused a line; nothing more was written
};

// Receives one listing line with its line end; false when it could not be written.
using DumpSink = std::function<bool(std::string_view)>;

// Decodes the dump's lines with the current register widths, tracking REP and SEP along the
// dumped path, and hands each one, followed by `lineEnd`, to `sink`.
DumpResult DumpLines(const Rom& rom, const DumpRequest& request, const DumpSink& sink,
                     std::string_view lineEnd = kDumpLineEnd);

enum class DumpStatus {
  Written,     // every line the dump produced is in the file
  CantCreate,  // the file could not be made or opened; nothing was written
  CantWrite,   // a write failed; an existing file was left as it was
};

struct DumpFileResult {
  DumpStatus status = DumpStatus::Written;
  DumpResult dump;
  std::string reason;  // the system's words for a failure
};

// Writes the dump to the file at `path` through the safe writer (common/atomic_file.h), as a
// text output: listing lines, each followed by `lineEnd`, no header and nothing else. A
// device or a pipe is written as a stream; a file is replaced only once every line is on
// the disk, so that a failure leaves an existing file as it was.
DumpFileResult DumpCode(const Rom& rom, const std::string& path, const DumpRequest& request,
                        std::string_view lineEnd = kDumpLineEnd);

}  // namespace corvedit
