#pragma once

#include "platform/secret.h"
#include "post/textui/controls/page_control.h"

namespace post {

// A PASSWORD: Enter asks for the current password, if one is set, then for the new one twice.
// An empty new password clears the old one after a warning.
class PasswordControl : public PageControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

 private:
  void ChangePasswordFlow();
  // Nothing on Esc.
  std::optional<SecretText> Ask(StringId prompt);
  void Accept(const SecretText& text);

  SecretText accepted_;
};

}  // namespace post
