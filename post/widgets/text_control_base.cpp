#include "post/widgets/text_control_base.h"

namespace post {

Status TextControlBase::Bind(const engine::ControlRecord& record) {
  if (!record.opcode || !record.Has(engine::ControlFlags::Built)) return Status::Unsupported;
  record_ = record;
  return Status::Success;
}

void TextControlBase::MoveTo(int column, int row) {
  area_.column = column;
  area_.row = row;
}

void TextControlBase::Resize(int width, int height) {
  area_.width = width;
  area_.height = height;
}

void TextControlBase::SetColors(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
}

}  // namespace post
