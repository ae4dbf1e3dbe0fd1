// The questions that delete a boot or driver option. Their choices exist only at run time.
#pragma once

#include <array>

#include "board/boot/load_options.h"
#include "board/setup/form_set.h"

namespace board {

struct DeleteList {
  // The value of the first choice, the only one that is compiled in.
  static constexpr uint16_t kNothing = 0xFFFF;

  QuestionId question;
  LoadOptions options;
  // The first of a run of texts for the choices.
  TextId names;
};

extern const std::array<DeleteList, 2> kDeleteLists;

// The compiled forms package with a choice added for each option that is not hidden.
Result<ByteVector> FillDeleteLists(Bytes forms_package);

}  // namespace board
