// The advanced frame on screens that are not 1024 x 768.

#include <string>

#include "frontend/elements/attribute_list.h"
#include "tests/frontend/setup_fixture.h"
#include "toolkit/core/view/frame_buffer.h"

namespace {

using ScreenModes = SetupTest;

TEST_F(ScreenModes, OnA1280By1024ScreenTheFrameIsScaledWhole) {
  firmware.display.SetModes({{1280, 1024}});
  BootToSetup();
  ASSERT_EQ(firmware.display.Width(), 1280);
  EXPECT_FLOAT_EQ(toolkit::GuiScaleX(), 1.25f);
  EXPECT_FLOAT_EQ(toolkit::GuiScaleY(), 1024.0f / 768);

  // Each part keeps its place in the design, scaled. Tabs are as wide as their titles, whose text
  // sizes are whole pixels: the fourth one may stand a few pixels nearer.
  const gfx::IntPoint tab = Locate(u"Advanced");
  EXPECT_NEAR(tab.x, 368 * 1.25, 24);
  EXPECT_NEAR(tab.y, 94 * 1024 / 768.0, 12);
  const gfx::IntPoint panel = Locate(u"Hardware Monitor");
  EXPECT_NEAR(panel.x, 951 * 1.25, 12);
  EXPECT_TRUE(Shows(u"Version 1.04.0100"));
  Screenshot("advanced_frame_1280x1024_main");

  ClickText(u"Boot");
  FocusRow(u"Compatibility Support Module");
  EXPECT_LT(Locate(u"Compatibility Support Module").y, 583 * 1024 / 768);
  Screenshot("advanced_frame_1280x1024_boot");
}

// Every dialog of the advanced mode on the larger screen, each kept as a picture to be looked at.
TEST_F(ScreenModes, OnA1280By1024ScreenTheDialogsFitTheirPlaces) {
  firmware.display.SetModes({{1280, 1024}});
  BootToSetup();
  const auto look = [this](StringView shown, std::string_view name) {
    EXPECT_TRUE(Shows(shown)) << name;
    Screenshot(std::string{"dialog_1280x1024_"} + std::string{name});
  };
  Press(Key::F1);
  look(u"ESC: Exit", "help");
  // The band is centred on this screen too, and its button stands below the help's last line.
  EXPECT_NEAR((Locate(u"General Help").y + Locate(u"Ok").y) / 2, 512, 30);
  ClickText(u"Ok");
  Press(Key::F2);
  look(u"Load Previous Values?", "question");
  ClickText(u"Cancel");
  Press(Key::F10);
  look(u"Save configuration and reset?", "save");
  ClickText(u"Cancel");
  ClickText(u"Last Modified");
  look(u"Last modified", "last_modified");
  Press(Key::Escape);
  ClickText(u"09:30");
  look(u"System Date & Time setting", "date_time");
  ClickText(u"Cancel");
  ClickText(u"Security");
  ClickText(u"Administrator Password");
  look(u"Create New Password", "password");
  ClickText(u"Cancel");
  Press(Key::F7);
  look(u"Lumo", "lumo");
}

TEST_F(ScreenModes, LengthsOfTheDesignAreScaledAndEverythingElseIsKept) {
  firmware.display.SetModes({{1280, 1024}});
  BootToSetup();
  using toolkit::Attr;
  const toolkit::Attribute rows[] = {{Attr::X, 90},
                                     {Attr::Y, 105},
                                     {Attr::X, -20},
                                     {Attr::Width, 816},
                                     {Attr::TextColor, 0xFF1CECFE}};
  // A text grows as its box grows across, though the screen grows more downward.
  const toolkit::Attribute overrides[] = {{Attr::Height, 25}, {Attr::TextSize, 16}};
  const std::vector<toolkit::Attribute> list = frontend::BuildAttributeList(rows, overrides);
  ASSERT_EQ(list.size(), 7);
  EXPECT_EQ(list[0].number(), 112);
  EXPECT_EQ(list[1].number(), 140);
  EXPECT_EQ(list[2].number(), -25);
  EXPECT_EQ(list[3].number(), 1020);
  EXPECT_EQ(list[4].as<uint32_t>(), 0xFF1CECFE);
  EXPECT_EQ(list[5].id(), Attr::Height);
  EXPECT_EQ(list[5].number(), 33);
  EXPECT_EQ(list[6].number(), 20);
}

}  // namespace
