// The files that the toolkit can open by name: "file://" names on the file-system volumes, and the
// built-in font.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/base.h"
#include "platform/efi/storage.h"

namespace toolkit {

inline constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";

struct PortFileClose {
  // Close always closes the file, whatever it answers.
  void operator()(efi::FileProtocol* file) const { (void)file->Close(file); }
};

// Closed when it is destroyed.
struct PortFile {
  std::unique_ptr<efi::FileProtocol, PortFileClose> file;  // Null for a file in memory.
  Bytes memory;
  uint64_t position = 0;
  uint64_t size = 0;
};

enum class SeekOrigin : uint8_t { Start, Current, End };

// "file://path" is sought on the driver's own volume, then on the one that the path names itself
// ("file://fs1:\path"), then on each of the first ten.
std::optional<PortFile> PortFileOpen(std::string_view name, efi::FileMode mode);
std::optional<PortFile> PortFileOpenForRead(std::string_view name);

// The number of bytes read, 0 on failure. A file in memory gives all that was asked for or nothing.
size_t PortFileRead(PortFile& file, MutableBytes buffer);

// SeekOrigin::End ignores the offset. A place outside the file is refused.
Status PortFileSeek(PortFile& file, int64_t offset, SeekOrigin origin);

}  // namespace toolkit
