// The fan profile plot, drawn over the running setup.

#include "frontend/tools/fan_profile_plot.h"

#include "tests/machine/machine.h"
#include "toolkit/core/desktop.h"

namespace {

using FanProfilePlot = Machine;

constexpr gfx::IntPoint kPlace{100, 200};

toolkit::CView& PlotOnTop() {
  toolkit::CView& content = toolkit::GetDesktop().content_view();
  auto& plot = toolkit::Create<frontend::CFanProfilePlot>(content);
  plot.view().SetPosition(kPlace.x, kPlace.y);
  plot.view().SetSize(210, 110);
  plot.view().SetBackgroundColor(0xFF000000);
  return plot.view();
}

class PlotScreen : public FanProfilePlot {
 protected:
  uint32_t PixelAt(int x, int y) const {
    return firmware.display.Pixels()[static_cast<size_t>(kPlace.y + y) * 1024 + kPlace.x + x] |
           0xFF000000;
  }
  bool IsLine(int x, int y) const { return PixelAt(x, y) != 0xFF000000; }
};

TEST_F(PlotScreen, AProfileRunsThroughItsPoints) {
  BootToSetup();
  toolkit::CView& view = PlotOnTop();
  auto& plot = *static_cast<frontend::CFanProfilePlot*>(frontend::CFanProfilePlot::Of(&view));
  frontend::FanRecord record{};
  record.mode = frontend::FanMode::Silent;
  // Silent is slot 2: flat at y 80 up to x 40, then rising to y 20 at x 100.
  record.slots[2] = {{40, 60, 80, 100, 100}, {80, 60, 40, 20, 20}};
  record.slots[0] = {{0, 0, 0, 0, 0}, {100, 100, 100, 100, 100}};
  plot.SetRecord(record);
  Settle();
  Screenshot("fan_profile_plot");
  EXPECT_TRUE(IsLine(20, 80));
  EXPECT_TRUE(IsLine(70, 50));
  EXPECT_TRUE(IsLine(150, 20));
  EXPECT_FALSE(IsLine(70, 90));
  EXPECT_FALSE(IsLine(20, 100));  // nothing of the Standard slot

  // A history at half of its full scale.
  plot.SetSamples(std::vector<uint16_t>(200, 50), 100);
  Settle();
  EXPECT_TRUE(IsLine(100, 55));
  EXPECT_FALSE(IsLine(100, 20));
}

}  // namespace
