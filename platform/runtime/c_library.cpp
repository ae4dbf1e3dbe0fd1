// The rest of the C library that FreeType, libpng and zlib call.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" {

[[clang::no_builtin]] int strncmp(const char* left, const char* right, size_t limit) {
  for (; limit > 0; --limit, ++left, ++right) {
    if (*left != *right || *left == 0)
      return static_cast<uint8_t>(*left) - static_cast<uint8_t>(*right);
  }
  return 0;
}

[[clang::no_builtin]] int strcmp(const char* left, const char* right) {
  return strncmp(left, right, SIZE_MAX);
}

char* strstr(const char* text, const char* part) {
  const size_t position = std::string_view{text}.find(part);
  return position == std::string_view::npos ? nullptr : const_cast<char*>(text + position);
}

// An insertion sort: it only ever sees a few records of a font's tables.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  auto* const first = static_cast<uint8_t*>(base);
  for (size_t i = 1; i < count; ++i) {
    for (uint8_t* item = first + i * size; item != first && compare(item - size, item) > 0;
         item -= size) {
      std::swap_ranges(item - size, item, item);
    }
  }
}

}  // extern "C"

// _setjmp(buffer) and longjmp(buffer, value). The 256-byte buffer takes the registers that the
// calling convention preserves, the stack pointer and the return address.
asm(R"(
  .macro each_saved_register operation
  .set offset, 16
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
  \operation movq, \register
  .set offset, offset + 8
  .endr
  .irp register, xmm6, xmm7, xmm8, xmm9, xmm10, xmm11, xmm12, xmm13, xmm14, xmm15
  \operation movups, \register
  .set offset, offset + 16
  .endr
  .endm

  .macro save move, register
  \move %\register, offset(%rcx)
  .endm

  .macro restore move, register
  \move offset(%rcx), %\register
  .endm

  .text
  .globl _setjmp
_setjmp:
  each_saved_register save
  leaq 8(%rsp), %rax
  movq %rax, 0(%rcx)
  movq (%rsp), %rax
  movq %rax, 8(%rcx)
  xorl %eax, %eax
  ret

  .globl longjmp
longjmp:
  each_saved_register restore
  movl %edx, %eax
  cmpl $1, %eax  # A value of 0 comes back as 1.
  adcl $0, %eax
  movq 0(%rcx), %rsp
  jmpq *8(%rcx)
)");
