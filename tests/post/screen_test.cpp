#include "engine/passwords/setup_password.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocol.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/images.h"
#include "post/screen/post_screen.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class ScreenTest : public test::PostTest {
 protected:
  ScreenTest() { firmware.display.AddDevicePath(); }

  static void StoreEngineVariable(size_t size, uint8_t quiet_boot) {
    ByteVector value(size);
    if (size > offsetof(engine::EngineVariable, quiet_boot)) {
      value[offsetof(engine::EngineVariable, quiet_boot)] = quiet_boot;
    }
    engine::VariableCache()[engine::variable::kEngine] = value;
  }

  // A bottom-up 24-bit BMP of one colour.
  static ByteVector Bmp(int32_t width, int32_t height) {
    const uint32_t row = (width * 3 + 3) / 4 * 4;
    const uint32_t pixels = row * static_cast<uint32_t>(std::abs(height));
    ByteWriter out;
    out.Write('B').Write('M').Write(uint32_t{54} + pixels).Write(uint32_t{0}).Write(uint32_t{54});
    out.Write(uint32_t{40}).Write(width).Write(height).Write(uint16_t{1}).Write(uint16_t{24});
    out.Write(uint32_t{0}).Write(pixels).Write(uint32_t{2835}).Write(uint32_t{2835});
    out.Write(uint32_t{0}).Write(uint32_t{0});
    out.WriteBytes(ByteVector(pixels, 0x80));
    return out.Take();
  }

  efi::Handle DisplayHandle() { return LocateHandles<efi::GraphicsOutputProtocol>().front(); }
};

TEST_F(ScreenTest, QuietBootIsReadOnlyFromAWholeEngineVariable) {
  StoreEngineVariable(80, 0);
  EXPECT_EQ(ReadQuietBootSetting(), QuietBootSetting::Off);
  StoreEngineVariable(81, 1);
  EXPECT_EQ(ReadQuietBootSetting(), QuietBootSetting::On);
  StoreEngineVariable(82, 1);
  EXPECT_EQ(ReadQuietBootSetting(), QuietBootSetting::Off);
}

TEST_F(ScreenTest, TheModeFollowsTheDisplaysNativeSizeOnlyWhenItsEdidSaysSo) {
  using Resolution = fake::Display::Resolution;
  ByteVector native(128);
  native[24] = 0x02;
  native[56] = 0x80;  // 1920 = 0x780, 1080 = 0x438.
  native[58] = 0x70;
  native[59] = 0x38;
  native[61] = 0x40;
  ByteVector not_native = native;
  not_native[24] = 0;
  const std::vector<Resolution> modes = {{800, 600}, {1024, 768}, {1920, 1080}, {1280, 720}};
  // Modes numbered 255 and above cannot be chosen: 1920 x 1080 is mode 256, 1280 x 720 mode 257.
  std::vector<Resolution> many_modes(258, {640, 480});
  many_modes[3] = {1024, 768};
  many_modes[256] = {1920, 1080};
  many_modes[257] = {1280, 720};
  std::vector<Resolution> same_aspect_below = many_modes;
  same_aspect_below[254] = {1600, 900};
  const struct {
    const char* name;
    const uint8_t* edid;
    uint32_t size;
    const std::vector<Resolution>& modes;
    Resolution chosen;
  } cases[] = {
      {"native", native.data(), 128, modes, {1920, 1080}},
      {"not native", not_native.data(), 128, modes, {1024, 768}},
      {"shorter than a block", native.data(), 64, modes, {1024, 768}},
      {"none", nullptr, 128, modes, {1024, 768}},
      {"native beyond mode 254", native.data(), 128, many_modes, {1024, 768}},
      {"same aspect up to mode 254", native.data(), 128, same_aspect_below, {1600, 900}},
  };
  StoreEngineVariable(81, std::to_underlying(QuietBootSetting::NativeMode));
  for (const auto& c : cases) {
    firmware.display.SetModes(c.modes);
    efi::EdidActiveProtocol edid{c.size, c.edid};
    efi::Handle display = DisplayHandle();
    ASSERT_EQ(InstallProtocol(display, &edid), Status::Success);
    SelectModeFromEdid();
    EXPECT_EQ(std::pair(firmware.display.Width(), firmware.display.Height()),
              std::pair(c.chosen.width, c.chosen.height))
        << c.name;
    UninstallProtocol(display, &edid);
  }
}

TEST_F(ScreenTest, LogosArePlacedAndScaled) {
  const struct {
    const char* name;
    int32_t width, height;
    ImagePosition position;
    LogoFit fit;
    gfx::IntRect area;
  } cases[] = {
      {"centred", 640, 480, {Placement::Centre}, LogoFit::KeepMode, {192, 144, 832, 624}},
      {"small, centred high",
       300,
       200,
       {Placement::Centre},
       LogoFit::KeepMode,
       {362, 193, 662, 393}},
      {"right margin",
       100,
       50,
       {Placement::RightTop, 20, 0},
       LogoFit::KeepMode,
       {904, 0, 1004, 50}},
      {"scaled", 800, 600, {Placement::CentreTop}, LogoFit::Scale, {307, 140, 716, 447}},
      {"too large", 2000, 100, {Placement::LeftTop}, LogoFit::KeepMode, {}},
      {"scaled to nothing", 4000, 1, {Placement::LeftTop}, LogoFit::Scale, {}},
  };
  firmware.display.SetModes({{1024, 768}});
  ASSERT_NE(LocateGraphicsOutput(), nullptr);
  for (const auto& c : cases) {
    const Result<DrawnLogo> drawn = DrawLogoImage(Bmp(c.width, c.height), c.position, c.fit);
    ASSERT_TRUE(drawn) << c.name;
    EXPECT_EQ(drawn->area, c.area) << c.name;
  }
}

TEST_F(ScreenTest, ALogoWithoutPixelsDrawsNothing) {
  ASSERT_NE(LocateGraphicsOutput(), nullptr);
  for (const auto& [width, height] : {std::pair{0, 10}, {10, 0}}) {
    firmware.display.drawn.clear();
    const Result<DrawnLogo> drawn = DrawLogoImage(Bmp(width, height), {}, LogoFit::Scale);
    EXPECT_TRUE(!drawn || drawn->area.empty());
    EXPECT_TRUE(firmware.display.drawn.empty());
  }
}

TEST_F(ScreenTest, ThePostScreenIsReadBackOnlyForAPromptThatDraws) {
  firmware.display.SetModes({{1024, 768}});
  ASSERT_NE(LocateGraphicsOutput(), nullptr);
  Flow().quiet_boot = true;
  ASSERT_TRUE(DrawLogoImage(Bmp(300, 200), {Placement::Centre}, LogoFit::KeepMode));
  const std::vector<uint32_t> logo = firmware.display.Pixels();
  efi::GraphicsOutputProtocol& output = *EngineGraphicsOutput();
  const auto cover_screen = [&] {
    efi::BltPixel white{0xFF, 0xFF, 0xFF, 0};
    output.Blt(&output, &white, efi::BltOperation::VideoFill, 0, 0, 0, 0, 1024, 768, 0);
  };

  firmware.display.read_backs = 0;
  PreservePostScreen([] { return false; });
  EXPECT_EQ(firmware.display.read_backs, 0u) << "no prompt, no copy";

  // A prompt inside another saves and restores for itself; the outer one then has nothing to do.
  PreservePostScreen([&] {
    PreservePostScreen([&] {
      SavePostScreenForPrompt();
      SavePostScreenForPrompt();
      cover_screen();
      return true;
    });
    EXPECT_EQ(firmware.display.Pixels(), logo);
    return false;
  });
  EXPECT_EQ(firmware.display.read_backs, 1u);
  EXPECT_EQ(firmware.display.Pixels(), logo);

  PreservePostScreen([&] {
    SavePostScreenForPrompt();
    cover_screen();
    return true;
  });
  EXPECT_EQ(firmware.display.Pixels(), logo) << "the logo is back after the prompt";

  firmware.display.read_backs = 0;
  SavePostScreenForPrompt();
  EXPECT_EQ(firmware.display.read_backs, 0u) << "outside a prompt there is nothing to save for";
}

}  // namespace
}  // namespace post
