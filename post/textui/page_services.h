// What the controls of the page browser ask of the page that shows them.
#pragma once

#include "engine/forms/records.h"
#include "post/widgets/text_control_base.h"

namespace post {

// Whether a control of the browser's current page is in the middle of an edit.
bool PageHasOpenPopup();

// In the main frame of the browser's current page: the first control bound to that question.
// A driver's callback may rebuild the page, so a control looks itself up again afterwards.
TextControlBase* FindPageControl(efi::HiiHandle handle, engine::ControlType type,
                                 ifr::QuestionId question);

// Whether `control` is still on the page after a driver's callback.
inline bool StillOnPage(const TextControlBase& control) {
  const engine::ControlRecord& record = control.record();
  return FindPageControl(record.hii_handle, record.type, record.question_id) == &control;
}

}  // namespace post
