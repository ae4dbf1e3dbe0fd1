#pragma once

#include <cstdint>

#include "engine/forms/records.h"
#include "post/text/drawing.h"
#include "post/widgets/ui_object.h"

namespace post {

// The base of every text-mode control and popup: a place, colours and the statement it shows.
class TextControlBase : public UiObject {
 public:
  // Keeps a copy of the record. Unsupported for one without an opcode or that was never built.
  virtual Status Bind(const engine::ControlRecord& record);
  virtual Status Focus(bool) { return Status::Unsupported; }
  // The rows that the control needs in a frame of that width.
  virtual Result<int> MeasureHeight(int /*frame_width*/) { return Status::Unsupported; }

  void MoveTo(int column, int row);
  void Resize(int width, int height);
  // A value of 0 leaves that part as it is.
  void SetColors(uint8_t foreground, uint8_t background);

  const engine::ControlRecord& record() const { return record_; }
  const CellRect& area() const { return area_; }
  uint8_t attribute() const { return foreground_ | background_; }
  bool focused() const { return focused_; }
  bool editing() const { return editing_; }

 protected:
  engine::ControlRecord record_;
  CellRect area_;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;
  bool focused_ = false;
  bool editing_ = false;  // The value is being changed.
};

}  // namespace post
