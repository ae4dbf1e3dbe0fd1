// Disks and file systems.
#pragma once

#include "platform/efi/system.h"

namespace efi {

struct BlockIoMedia {
  uint32_t media_id;
  bool removable;
  bool present;
  bool logical_partition;
  bool read_only;
  bool write_caching;
  uint32_t block_size;
  uint32_t io_align;
  uint64_t last_block;
};
static_assert(sizeof(BlockIoMedia) == 32);

struct BlockIoProtocol {
  static constexpr Guid kGuid{"964E5B21-6459-11D2-8E39-00A0C969723B"};

  uint64_t revision;
  BlockIoMedia* media;
  Status (*Reset)(BlockIoProtocol*, bool extended);
  Status (*ReadBlocks)(BlockIoProtocol*, uint32_t media_id, uint64_t lba, size_t size,
                       void* buffer);
  Status (*WriteBlocks)(BlockIoProtocol*, uint32_t media_id, uint64_t lba, size_t size,
                        const void* buffer);
  Status (*FlushBlocks)(BlockIoProtocol*);
};

struct DiskIoProtocol {
  static constexpr Guid kGuid{"CE345171-BA0B-11D2-8E4F-00A0C969723B"};

  uint64_t revision;
  Status (*ReadDisk)(DiskIoProtocol*, uint32_t media_id, uint64_t offset, size_t size,
                     void* buffer);
  void* WriteDisk;
};

struct DiskInfoProtocol {
  static constexpr Guid kGuid{"D432A67F-14DC-484B-B3BB-3F0291849327"};
  static constexpr Guid kIdeInterface{"5E948FE3-26D3-42B5-AF17-610287188DEC"};
  static constexpr Guid kAhciInterface{"9E498932-4ABC-45AF-A34D-0247787BE7C6"};
  static constexpr Guid kUsbInterface{"CB871572-C11A-47B5-B492-675EAFA77727"};

  Guid interface;
  Status (*Inquiry)(DiskInfoProtocol*, void* data, uint32_t* size);
  Status (*Identify)(DiskInfoProtocol*, void* data, uint32_t* size);
  void* SenseData;
  Status (*WhichIde)(DiskInfoProtocol*, uint32_t* channel, uint32_t* device);
};

enum class FileMode : uint64_t { Read = 1, Write = 2, Create = uint64_t{1} << 63 };
DEFINE_FLAG_OPERATORS(FileMode);

enum class FileAttribute : uint64_t {
  None = 0,
  ReadOnly = 0x01,
  Hidden = 0x02,
  System = 0x04,
  Directory = 0x10,
  Archive = 0x20,
};
DEFINE_FLAG_OPERATORS(FileAttribute);

// The terminated name follows.
struct FileInfo {
  static constexpr Guid kGuid{"09576E92-6D3F-11D2-8E39-00A0C969723B"};

  uint64_t size;
  uint64_t file_size;
  uint64_t physical_size;
  Time create_time;
  Time last_access_time;
  Time modification_time;
  FileAttribute attribute;
};
static_assert(sizeof(FileInfo) == 80);

// The terminated label follows.
struct [[gnu::packed]] FileSystemInfo {
  static constexpr Guid kGuid{"09576E93-6D3F-11D2-8E39-00A0C969723B"};

  uint64_t size;
  uint8_t read_only;
  uint8_t padding[7];
  uint64_t volume_size;
  uint64_t free_space;
  uint32_t block_size;
};
static_assert(sizeof(FileSystemInfo) == 36);

struct FileProtocol {
  uint64_t revision;
  Status (*Open)(FileProtocol*, FileProtocol** opened, const char16_t* name, FileMode,
                 FileAttribute);
  Status (*Close)(FileProtocol*);
  Status (*Delete)(FileProtocol*);
  Status (*Read)(FileProtocol*, size_t* size, void* buffer);
  Status (*Write)(FileProtocol*, size_t* size, const void* buffer);
  Status (*GetPosition)(FileProtocol*, uint64_t* position);
  Status (*SetPosition)(FileProtocol*, uint64_t position);
  Status (*GetInfo)(FileProtocol*, const Guid* type, size_t* size, void* buffer);
  Status (*SetInfo)(FileProtocol*, const Guid* type, size_t size, const void* buffer);
  Status (*Flush)(FileProtocol*);
};
static_assert(sizeof(FileProtocol) == 88);

struct SimpleFileSystemProtocol {
  static constexpr Guid kGuid{"964E5B22-6459-11D2-8E39-00A0C969723B"};

  uint64_t revision;
  Status (*OpenVolume)(SimpleFileSystemProtocol*, FileProtocol** root);
};

inline constexpr Guid kLoadFileProtocolGuid{"56EC3091-954C-11D2-8E3F-00A0C969723B"};

}  // namespace efi
