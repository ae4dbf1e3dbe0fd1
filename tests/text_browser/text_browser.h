// The text-mode page browser over the board's forms, on the fake firmware's 100 x 31 console.
#pragma once

#include <memory>
#include <string>

#include "engine/variables/variable_index.h"
#include "tests/machine/machine.h"
#include "tests/support/config_driver.h"

class TextBrowser : public Machine {
 public:
  // The hot key that ends the browser.
  static constexpr efi::ScanCode kExitKey = efi::ScanCode::F11;

 protected:
  // The engine starts as the driver starts it and prepares the forms as setup does; then the
  // browser runs as a task until it is asked to exit.
  void Start();
  // Publishes a device's form set beside the board's, before Start: an ordered list, a 32-bit
  // one-of, a numeric whose value 13 the form set calls inconsistent, the signed numbers "Offset"
  // (one byte, -128 to 127) and "Limit" (eight bytes, -1000 to 1000), and enough check boxes to
  // scroll, the last of them "Last Row".
  test::ConfigDriver& AddTestDevice(Bytes stored);
  // Publishes, before Start, a second device whose first page "Port Device" leads through "Port
  // Details" to a sub-page of that title, with the check box "Port Enabled".
  test::ConfigDriver& AddPagedDevice();
  // Its forms, or the first of them alone, as a driver that drops the sub-page would publish them.
  static ByteVector PagedDeviceForms(bool with_sub_page = true);
  // Shows the first page of the test device, as a caller that opens another driver's forms would.
  void OpenTestDevice();
  void OpenPagedDevice();
  // Presses a key and runs until the browser has read it and come to rest.
  void Key(efi::ScanCode key);
  void Key(char16_t character);
  void Keys(StringView characters);
  // The rest of the row that begins with this prompt, without the blanks around it.
  String ValueOf(StringView prompt) const;
  // Presses Down until the focused row's prompt is this one.
  void FocusPrompt(StringView prompt);
  String FocusedPrompt() const;
  bool ScreenShows(StringView text) const { return firmware.console.Shows(text); }
  std::string Screen() const { return "\n" + firmware.console.Dump(); }
  // Bytes of a cached variable.
  static ByteVector Cached(engine::VariableIndex variable, size_t offset, size_t size);
  // Whether the cell at the prompt's first character is drawn in that foreground.
  bool PromptIsDrawnIn(StringView prompt, uint8_t foreground) const;

  // The page that the browser shows, and its title on the tab line.
  String CurrentTab() const;

 private:
  void OpenFirstPageOf(const test::ConfigDriver* device);

  std::unique_ptr<test::ConfigDriver> device_;
  std::unique_ptr<test::ConfigDriver> paged_device_;
};
