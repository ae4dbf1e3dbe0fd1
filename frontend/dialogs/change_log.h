// The list of changed settings: before they are saved, and as they were last saved.
#pragma once

#include <functional>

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
// A one-of, check box, numeric or string, shown or grey, that is no special item: a setting that
// the change list and the profile's text name.
bool IsSettingQuestion(const engine::ControlRecord& control);

// How the lists name the settings of some pages: by their prompts, and where pages share a prompt,
// as the pages of the three fans do, by the page's title and the prompt.
class SettingNames {
 public:
  using PageFilter = std::function<bool(const engine::PageRecord&)>;
  explicit SettingNames(const PageFilter& listed);

  // For a question of the forms, while they stay as they were when the names were made.
  String Of(const engine::ControlRecord& control) const;

 private:
  struct Name {
    const engine::ControlRecord* control;
    const engine::PageRecord* page;
    String text;
  };
  std::vector<Name> names_;  // By the question's place.
};
// The clock as the lists' first line: "[year/month/day hour:minute:second]".
String ClockLine();

}  // namespace frontend
