// The list of changed settings: before they are saved, and as they were last saved.
#pragma once

#include "engine/forms/records.h"
#include "platform/base.h"

namespace frontend {

void OpenSaveAndResetDialog();
void OpenLastModified();

// Goes back to the return window. The Cancel of several windows.
void CloseWindow();

// Every setting whose value differs from that at the start of setup, as "prompt [old]->[new]".
std::vector<String> BuildChangeList();

// A number as the question displays it, at the question's width and with its sign.
String FormatNumericValue(const engine::ControlRecord& question, Bytes value);

// The value of a one-of, check box, numeric or string question as the lists show it.
String QuestionValueText(const engine::ControlRecord& question, Bytes value);
// The clock as the lists' first line: "[year/month/day hour:minute:second]".
String ClockLine();

}  // namespace frontend
