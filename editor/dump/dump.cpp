#include "dump/dump.h"

#include <optional>
#include <string>

#include "common/atomic_file.h"
#include "corvo.h"
#include "model/control_flow.h"
#include "model/saved_widths.h"
#include "model/stacks.h"

namespace corvedit {

DumpResult DumpLines(const Rom& rom, const DumpRequest& request, const DumpSink& sink, std::string_view lineEnd) {
  // The Code view's next refresh starts from the widths it left.
  const SavedWidths saved;
  const uint32_t size = ImageSize(rom);
  const unsigned char* image = rom.RomImage.data();
  IntStack returns;
  DumpResult result;
  std::string text;
  uint32_t position = request.offset ? *request.offset : snes2addr(request.start);

  for (uint32_t i = 0; i < request.lines; ++i) {
    if (position >= size) {
      result.reachedEnd = true;
      break;
    }
    // Kind and target come from the instruction before it is decoded, with X taken as 0 for
    // the indexed forms; a target outside the image is not followed.
    const FlowRow* row = FlowRowOf(image[position]);
    if (row && !row->dump) row = nullptr;
    std::optional<int64_t> target;
    if (row && row->kind != FlowKind::Return) {
      target = FlowTarget(rom, position, *row, 0);
      if (target && (*target < 0 || *target >= size)) target.reset();
    }

    char line[CORVO_MAX_LINE];
    // position is now the return offset of a call
    const int length = DisassembleLine(image, size, &position, 1, line);

    if (request.follow && row) {
      switch (row->kind) {
        case FlowKind::Call:
          if (target) {
            // A return offset the stack cannot take is lost; the call is still followed.
            returns.Push(static_cast<int32_t>(position));
            position = static_cast<uint32_t>(*target);
          }
          break;
        case FlowKind::Jump:
          if (target) position = static_cast<uint32_t>(*target);
          break;
        case FlowKind::Return:
          // With nothing to return to, the dump goes on after the return.
          if (const int32_t back = returns.Pop(); back >= 0) position = static_cast<uint32_t>(back);
          break;
        case FlowKind::Branch:
        case FlowKind::Interrupt:
        case FlowKind::InterruptReturn:
        case FlowKind::Stop:
          break;
      }
    }

    text.assign(line, static_cast<size_t>(length));
    text.append(lineEnd);
    if (!sink(text)) {
      result.sinkFailed = true;
      break;
    }
    ++result.written;
  }
  return result;
}

DumpFileResult DumpCode(const Rom& rom, const std::string& path, const DumpRequest& request,
                        std::string_view lineEnd) {
  DumpFileResult result;
  const WriteResult written = WriteFileSafely(
      path,
      [&](std::FILE* file) {
        result.dump = DumpLines(rom, request, [file](std::string_view text) { return WriteAll(file, text); }, lineEnd);
        return !result.dump.sinkFailed;
      },
      OutputKind::Text);
  if (!written) {
    result.status = written.started ? DumpStatus::CantWrite : DumpStatus::CantCreate;
    result.reason = written.reason;
  }
  return result;
}

}  // namespace corvedit
