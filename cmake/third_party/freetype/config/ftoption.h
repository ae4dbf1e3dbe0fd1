// FreeType's build options; this file is found before the one it ships.
#pragma once

// Fonts come from memory: there are no C files to open.
#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_RENDER_POOL_SIZE 16384L
#define FT_MAX_MODULES 4

#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_12

#define TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#define TT_USE_BYTECODE_INTERPRETER
#define TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES 1000000L

// Type 1 fonts are left out, but FreeType's internal headers size arrays by these.
#define T1_MAX_CHARSTRINGS_OPERANDS 256
#define T1_MAX_SUBRS_CALLS 16
