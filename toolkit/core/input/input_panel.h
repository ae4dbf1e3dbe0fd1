// Hosts the board's optional on-screen keyboard inside the setup's own screen. The service is lent
// a display that draws into a window's image, and a pointer that it sees only over the panel.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/graphics/geometry.h"
#include "platform/protocols/input_panel.h"

namespace toolkit {

class CView;

// What the host needs of the window that shows the panel.
class InputPanelWindow {
 public:
  virtual CView& GetWindowView() = 0;
  // The view whose image holds the panel's pixels.
  virtual CView& GetImageView() = 0;
  // True while the window is pressed, to be dragged.
  virtual bool IsPressed() const = 0;
  // Fits the window around the panel and shows `pixels`, or with `fetch` the service's own image.
  virtual void UpdatePanel(bool fetch, Bytes pixels) = 0;

 protected:
  ~InputPanelWindow() = default;
};

// What the field that asks for the panel holds.
enum class InputPanelKind : uint8_t { Other, Decimal, Hexadecimal, Text };

// Finds the service, lends it the display and the pointer and creates its window, unless that was
// done before. The functions that show the panel call it themselves.
Status InitInputPanel();
// Hides and stops the service and takes back what it was lent.
void StopInputPanel();

// For a field that got the focus, and for one that lost it.
Status ShowInputPanel(InputPanelKind kind);
void HideInputPanel();

// Shows or hides the panel whatever has the focus.
Status ToggleInputPanel();
bool IsInputPanelShownByToggle();
// Whether the service says that it is shown.
bool IsInputPanelActive();

// Also lends the service the pointer, or takes it away, accordingly.
bool IsOverInputPanel(int x, int y);

// Null until InitInputPanel has succeeded.
InputPanelProtocol* GetInputPanelService();
InputPanelWindow* GetInputPanelWindow();
// Where the service has its panel; empty without a service.
gfx::IntRect GetInputPanelBounds();

}  // namespace toolkit
