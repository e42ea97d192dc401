#include "dump/dump.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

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
    Disassemble(image, size, &position, 1, line);  // position is now the return offset of a call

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

    text.assign(line);
    text.append(lineEnd);
    if (!sink(text)) {
      result.sinkFailed = true;
      break;
    }
    ++result.written;
  }
  return result;
}

StdioDumpFile::~StdioDumpFile() {
  if (m_file) std::fclose(m_file);
}

bool StdioDumpFile::Create(const std::string& path) {
  if (m_file) return false;
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) return false;
  // Remember what was created, links resolved, so that Discard removes that very file.
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  m_path = error ? path : resolved.string();
  m_regular = std::filesystem::is_regular_file(m_path, error) && !error;
  return true;
}

bool StdioDumpFile::Write(std::string_view text) {
  if (!m_file) return false;
  return WriteAll(m_file, text);
}

bool StdioDumpFile::Close() {
  if (!m_file) return false;
  std::FILE* file = m_file;
  m_file = nullptr;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  return flushed && closed;
}

void StdioDumpFile::Discard() {
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (m_regular && !m_path.empty()) {
    std::error_code error;
    std::filesystem::remove(m_path, error);
  }
  m_regular = false;
  m_path.clear();
}

DumpFileResult DumpCode(const Rom& rom, const std::string& path, const DumpRequest& request, DumpFile& file,
                        std::string_view lineEnd) {
  DumpFileResult result;
  if (!file.Create(path)) {
    result.status = DumpStatus::CantCreate;
    return result;
  }
  result.dump = DumpLines(rom, request, [&file](std::string_view text) { return file.Write(text); }, lineEnd);
  if (result.dump.sinkFailed || !file.Close()) {
    file.Discard();
    result.status = DumpStatus::CantWrite;
  }
  return result;
}

DumpFileResult DumpCode(const Rom& rom, const std::string& path, const DumpRequest& request,
                        std::string_view lineEnd) {
  StdioDumpFile file;
  return DumpCode(rom, path, request, file, lineEnd);
}

}  // namespace corvedit
