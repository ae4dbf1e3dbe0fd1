// The board's own forms (board.forms) in the HII database, and their Config Access.
// "board/setup/form_ids.h" names the interactive questions and the texts set at run time.
#pragma once

#include <functional>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace board {

enum class QuestionId : uint16_t;
enum class TextId : uint16_t;

// `value` is the question's new or current value. Unsupported leaves the action to the browser.
using QuestionHandler = std::function<Status(efi::BrowserAction action, uint64_t value)>;

Status InstallFormSet();

void SetQuestionHandler(QuestionId question, QuestionHandler handler);
// In every language.
Status SetFormText(TextId id, StringView text);

}  // namespace board
