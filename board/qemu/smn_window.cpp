#include "board/qemu/smn_window.h"

#include <array>
#include <optional>

#include "board/qemu/register_move.h"
#include "board/sensors/memory_controller.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocol.h"

namespace board {
namespace {

// ---- The processor's state at an exception, as the firmware's exception handler saves it

struct SystemContext {
  uint64_t exception_data;
  uint8_t fx_save_state[512];
  uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
  uint64_t cr0, cr1, cr2, cr3, cr4, cr8;
  uint64_t rflags;
  uint64_t ldtr, tr;
  uint64_t gdtr[2], idtr[2];
  uint64_t rip;
  uint64_t gs, fs, es, ds, cs, ss;
  uint64_t rdi, rsi, rbp, rsp, rbx, rdx, rcx, rax;
  uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
};
static_assert(sizeof(SystemContext) == 8 + 512 + 8 * 42);

using ExceptionHandler = void (*)(int64_t exception, SystemContext* context);

// The DXE architectural protocol of the processor; only RegisterInterruptHandler is called.
struct CpuArchProtocol {
  static constexpr Guid kGuid{"26BACCB1-6F42-11D4-BCE7-0080C73C8881"};

  void* flush_data_cache;
  void* enable_interrupt;
  void* disable_interrupt;
  void* get_interrupt_state;
  void* init;
  Status (*RegisterInterruptHandler)(CpuArchProtocol* self, int64_t exception,
                                     ExceptionHandler handler);
  void* get_timer_value;
  void* set_memory_attributes;
  uint32_t number_of_timers;
  uint32_t dma_buffer_alignment;
};

constexpr int64_t kPageFault = 14;

// ---- Page tables: four levels, entries of 8 bytes

constexpr uint64_t kPresent = 1 << 0;
constexpr uint64_t kWritable = 1 << 1;
constexpr uint64_t kLargePage = 1 << 7;
constexpr uint64_t kLargePat = 1 << 12;  // In a 2-MB or 1-GB entry; bit 7 in a 4-KB one.
constexpr uint64_t kSmallPat = 1 << 7;
constexpr uint64_t kAddressBits = 0x000F'FFFF'FFFF'F000;
constexpr uint64_t kCr0WriteProtect = 1 << 16;
constexpr uint64_t kCr4FiveLevels = 1 << 12;
constexpr size_t kEntries = 512;
constexpr uint64_t kPageSize = 4096;
constexpr int kLevelShifts[] = {39, 30, 21, 12};
constexpr int kLevels = std::size(kLevelShifts);

constexpr uint64_t kWindowPage = kSmnIndexAddress & ~(kPageSize - 1);

uint64_t ReadCr(int number) {
  uint64_t value = 0;
  switch (number) {
    case 0: asm volatile("mov %%cr0, %0" : "=r"(value)); break;
    case 3: asm volatile("mov %%cr3, %0" : "=r"(value)); break;
    case 4: asm volatile("mov %%cr4, %0" : "=r"(value)); break;
  }
  return value;
}

void WriteCr0(uint64_t value) { asm volatile("mov %0, %%cr0" : : "r"(value) : "memory"); }
void WriteCr3(uint64_t value) { asm volatile("mov %0, %%cr3" : : "r"(value) : "memory"); }

uint64_t* Table(uint64_t entry) { return reinterpret_cast<uint64_t*>(entry & kAddressBits); }

// The entries of a large page, as a table of the next level down.
uint64_t* Split(uint64_t& entry, int level) {
  uint64_t table = 0;
  if (Failed(BootServices().AllocatePages(efi::AllocateType::AnyPages,
                                          efi::MemoryType::BootServicesData, 1, &table)))
    return nullptr;
  const bool to_small = level + 2 == kLevels;
  const uint64_t step = uint64_t{1} << kLevelShifts[level + 1];
  const uint64_t pat = entry & kLargePat;
  uint64_t flags = entry & ~kAddressBits;
  flags = to_small ? (flags & ~kLargePage) | (pat ? kSmallPat : 0) : flags | pat;
  const uint64_t base = entry & kAddressBits & ~kLargePat;
  auto* entries = reinterpret_cast<uint64_t*>(table);
  for (size_t i = 0; i < kEntries; ++i) entries[i] = (base + i * step) | flags;
  entry = table | kPresent | kWritable;
  return entries;
}

// The 4-KB entry of the page, made by splitting the large pages above it.
uint64_t* FindSmallEntry(uint64_t address) {
  uint64_t* table = Table(ReadCr(3));
  for (int level = 0;; ++level) {
    uint64_t& entry = table[(address >> kLevelShifts[level]) & (kEntries - 1)];
    if (level == kLevels - 1) return &entry;
    if (!(entry & kPresent)) return nullptr;
    table = (entry & kLargePage) ? Split(entry, level) : Table(entry);
    if (!table) return nullptr;
  }
}

// Edits page tables that the firmware may keep read-only.
template <class Edit>
void EditPageTables(Edit edit) {
  const uint64_t cr0 = ReadCr(0);
  WriteCr0(cr0 & ~kCr0WriteProtect);
  edit();
  WriteCr0(cr0);
  WriteCr3(ReadCr(3));
}

uint64_t& Register(SystemContext& context, int reg) {
  const std::array<uint64_t*, 16> registers = {
      &context.rax, &context.rcx, &context.rdx, &context.rbx, &context.rsp, &context.rbp,
      &context.rsi, &context.rdi, &context.r8,  &context.r9,  &context.r10, &context.r11,
      &context.r12, &context.r13, &context.r14, &context.r15};
  return *registers[reg];
}

struct Window {
  uint64_t* entry = nullptr;
  uint32_t index = 0;
  bool emulating = false;
} window;

// The page as the hardware has it, for an access that cannot be carried out here.
void GiveUp(uint64_t address) {
  window.emulating = false;
  EditPageTables([] { *window.entry |= kPresent; });
  DebugError("board: the memory controller's registers stop answering at %lx", address);
}

uint32_t Read(uint64_t address) {
  if (address == kSmnIndexAddress) return window.index;
  if (address == kSmnDataAddress) return ReadSmnRegister(window.index);
  return 0;
}

void Write(uint64_t address, uint32_t value) {
  if (address == kSmnIndexAddress) window.index = value;
}

void OnPageFault(int64_t, SystemContext* context) {
  const uint64_t address = context->cr2;
  if (!window.emulating || (address & ~(kPageSize - 1)) != kWindowPage) {
    // Not ours: the firmware's own handling would have stopped here too.
    DebugError("board: page fault at %lx, instruction %lx", address, context->rip);
    for (;;) asm volatile("hlt");
  }
  const std::optional<RegisterMove> access =
      DecodeRegisterMove({reinterpret_cast<const uint8_t*>(context->rip), kLongestInstruction});
  const uint64_t aligned = address & ~uint64_t{3};
  if (!access) return GiveUp(address);
  const int shift = static_cast<int>(address - aligned) * 8;
  uint64_t& reg = Register(*context, access->reg);
  if (access->load) {
    const uint32_t value = Read(aligned) >> shift;
    const uint64_t mask = access->bytes == 4 ? 0xFFFF'FFFFu : 0xFFu;
    reg = access->zero_extend ? (value & mask) : ((reg & ~mask) | (value & mask));
  } else {
    const uint32_t mask = access->bytes == 4 ? 0xFFFF'FFFFu : 0xFFu;
    const uint32_t old = Read(aligned);
    Write(aligned, (old & ~(mask << shift)) | ((static_cast<uint32_t>(reg) & mask) << shift));
  }
  context->rip += access->length;
}

}  // namespace

Status MapSmnWindow() {
  if (ReadCr(4) & kCr4FiveLevels) return Status::Unsupported;
  auto* cpu = LocateProtocol<CpuArchProtocol>();
  if (!cpu) return Status::NotFound;
  TRY(cpu->RegisterInterruptHandler(cpu, kPageFault, OnPageFault));
  Status status = Status::Success;
  EditPageTables([&status] {
    window.entry = FindSmallEntry(kWindowPage);
    if (!window.entry) {
      status = Status::OutOfResources;
      return;
    }
    *window.entry &= ~kPresent;
    window.emulating = true;
  });
  return status;
}

}  // namespace board
