// The message box: its questions, what their answers do, and boxes inside boxes.

#include "frontend/dialogs/message_box.h"

#include <deque>

#include "engine/state.h"
#include "tests/machine/machine.h"

namespace {

class MessageBox : public Machine {
 protected:
  // Runs `call` inside the firmware, as a driver would, at its next wait.
  void CallInSetup(std::function<void()> call) {
    calls_.push_back(std::move(call));
    firmware.clock.on_wait = [this] {
      if (calls_.empty()) return;
      const std::function<void()> call = std::move(calls_.front());
      calls_.pop_front();
      call();
    };
    Settle();
  }

 private:
  std::deque<std::function<void()>> calls_;
};

TEST_F(MessageBox, ShowsAQuestionAndCancelLeavesEverythingAsItWas) {
  BootToSetup();
  Press(Key::F2);
  EXPECT_TRUE(Shows(u"Load Previous Values?"));
  Screenshot("message_box_question");
  ClickText(u"Cancel");
  EXPECT_FALSE(Shows(u"Load Previous Values?"));
  EXPECT_TRUE(Shows(u"System Language"));
}

}  // namespace
