// What reaches the screen: repaints of dirty areas, the pointer, and views that go away.
#include "toolkit/core/view/compositor.h"

#include <gmock/gmock.h>

#include <random>

#include "platform/graphics/canvas.h"
#include "tests/firmware/drive.h"
#include "tests/toolkit/core/probe.h"
#include "tests/toolkit/support/fake_images.h"
#include "toolkit/core/assets/gui_fonts.h"
#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/input/pointer_dispatcher.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/dirty_region.h"
#include "toolkit/core/view/pointer_icon.h"

namespace toolkit {
namespace {

using Area = fake::Display::Area;

// A rectangle that grows by merging can reach ones that it missed before.
TEST(DirtyRegion, NoTwoRectanglesOverlapAndTheirSumCoversEveryArea) {
  const gfx::IntRect screen{0, 0, 1024, 768};
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random{7};
  for (int round = 0; round < 200; ++round) {
    DirtyRegion region;
    std::vector<gfx::IntRect> added;
    for (int i = 0; i < 30; ++i) {
      // Positions run from -50 to 1049 and from -20 to 779, so some areas stick out of the screen
      // and some miss it entirely. The latter are skipped below, since nothing of them can be
      // shown.
      const int x = static_cast<int>(random() % 1100) - 50;
      const int y = static_cast<int>(random() % 800) - 20;
      added.push_back(gfx::IntRect::FromXywh(x, y, 1 + random() % 120, 1 + random() % 90));
      region.Add(added.back(), screen);
    }
    const auto rects = region.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(rects[i].Intersects(rects[j]));
    }
    for (const gfx::IntRect& area : added) {
      const gfx::IntRect shown = area.Intersection(screen);
      if (shown.empty()) continue;
      // Stricter than covering the area jointly: one single rectangle must contain all of its
      // visible part.
      ASSERT_TRUE(
          std::ranges::any_of(rects, [&](const auto& rect) { return rect.Contains(shown); }));
    }
  }
}

class CompositorTest : public ProbeTest {
 protected:
  // Repaints the whole screen from nothing, and says whether that changed a pixel.
  ::testing::AssertionResult EqualsFullRepaint() {
    Settle();
    // A copy, because the repaint below overwrites the display's pixels.
    const std::vector<uint32_t> partial = firmware.display.Pixels();
    // Dropping the caches from the root down makes the next pass draw everything anew, without
    // relying on what was kept.
    GetCompositor().root_view()->ReleaseCaches();
    Settle();
    const std::vector<uint32_t>& full = firmware.display.Pixels();
    for (size_t i = 0; i < full.size(); ++i) {
      if (partial[i] == full[i]) continue;
      const size_t width = firmware.display.Width();
      firmware.display.SavePng("compositor-full");
      // The index runs row by row, so the remainder by the width is the column and the quotient is
      // the row.
      return ::testing::AssertionFailure()
             << "first difference at (" << i % width << ", " << i / width << "): " << std::hex
             << partial[i] << " against " << full[i];
    }
    return ::testing::AssertionSuccess();
  }

  static gfx::Bitmap Checkers(int width, int height) {
    gfx::Bitmap bitmap = *gfx::Bitmap::Create(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Squares of 8 pixels alternate, starting with the light colour at the top left. A turned
        // or shifted picture therefore shows up in single pixels.
        bitmap.Row(y)[x] = (x / 8 + y / 8) % 2 ? gfx::kOpaque << 24 | 0xC03020 : 0xFFF0F0F0;
      }
    }
    bitmap.SetOpaque(true);
    return bitmap;
  }
};

TEST_F(CompositorTest, DirtyAreasAddUpToAFullRepaintAfterAnyChanges) {
  // Differs from run to run; the trace prints it on failure, and putting that number here repeats
  // the run.
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random{seed};
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };

  const gfx::Bitmap picture = Checkers(40, 30);
  std::vector<CView*> views;
  for (int i = 0; i < 14; ++i) {
    // The first four views lie directly in content, later ones inside any view made before, so the
    // tree gets nested at random.
    CView& parent = i < 4 ? content() : *views[below(static_cast<int>(views.size()))];
    // Every third view has an alpha of at least 0x80 and may show what is behind it; the others
    // are opaque.
    const gfx::Color color = static_cast<gfx::Color>(random()) | (i % 3 ? 0xFF000000 : 0x80000000);
    CView& view = AddView(
        parent, gfx::IntRect::FromXywh(below(700), below(500), 20 + below(300), 20 + below(200)),
        color);
    if (i % 4 == 1) {
      // Matches the size of the picture, since its pixels come without dimensions.
      view.SetSize(40, 30);
      view.SetImageFromPixels(ElementBytes(picture.pixels()),
                              Guid{"5eed0000-0000-0000-0000-000000000001"});
      view.SetDrawImage(true);
    }
    if (i % 5 == 2) {
      auto& text = Create<CTextView>(view);
      text.view().SetFitBoth(true);
      text.SetText(u"Dirty areas");
    }
    views.push_back(&view);
  }
  // Establishes that the tree is right before any change, so that a later failure points to its
  // round.
  ASSERT_TRUE(EqualsFullRepaint());

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int change = 0; change < 6; ++change) {
      CView& view = *views[below(static_cast<int>(views.size()))];
      switch (below(9)) {
        case 0: view.SetPosition(below(800) - 50, below(600) - 50); break;
        case 1: view.SetSize(1 + below(300), 1 + below(200)); break;
        case 2: view.SetOpacity(static_cast<uint8_t>(below(256))); break;
        case 3: view.SetRotation(below(4) * 30); break;
        case 4: view.SetVisible(!view.IsVisible()); break;
        case 5: view.SetBackgroundColor(static_cast<gfx::Color>(random()) | 0x40000000); break;
        case 6: view.SetClipChildren(below(2) == 0); break;
        case 7: below(2) ? view.BringToFront() : view.SendToBack(); break;
        default: view.SetFlatten(below(2) == 0); break;
      }
      // About one change in three is painted at once. The others pile up, so that several dirty
      // areas have to be merged in one pass.
      if (below(3) == 0) Settle();
    }
    ASSERT_TRUE(EqualsFullRepaint());
  }
}

TEST_F(CompositorTest, TreeOfTextImagesOpacityAndRotationFollowsThePointer) {
  // The picture for the pointer is registered under the number of its shape, before that shape is
  // chosen below.
  images.AddSolid(static_cast<uint16_t>(PointerShape::OverControl), 32, 32, 0xFF00FF00);
  const gfx::Bitmap picture = Checkers(160, 120);

  // The braces give left, top, right and bottom, so this window is 700 by 460. Children are placed
  // relative to it.
  CView& window = AddView(content(), {100, 100, 800, 560}, 0xFF203040);
  CView& photo = AddView(window, gfx::IntRect::FromXywh(40, 40, 160, 120));
  photo.SetImageFromPixels(ElementBytes(picture.pixels()),
                           Guid{"5eed0000-0000-0000-0000-000000000002"});
  photo.SetDrawImage(true);
  photo.SetRotation(30);
  // The pivot (80, 60) is the middle of the picture, so it turns in place.
  photo.SetPivotX(80);
  photo.SetPivotY(60);
  // On the screen this covers (220, 200) to (420, 300). The point (400, 280) sampled below lies in
  // it but clear of the turned photo, so just the window shows through.
  CView& veil = AddView(window, gfx::IntRect::FromXywh(120, 100, 200, 100), 0xFFFFFFFF);
  veil.SetOpacity(128);
  auto& text = Create<CTextView>(AddView(window, gfx::IntRect::FromXywh(40, 300, 600, 60)));
  text.view().SetFitBoth(true);
  text.view().SetForegroundColor(gfx::kWhite);
  text.SetText(u"Setup Утилита");
  Probe& target = AddProbe(window, "target", gfx::IntRect::FromXywh(500, 50, 200, 100));
  target.view().SetBackgroundColor(0xFF806000);
  GetDesktop().pointer_icon().SetShape(PointerShape::OverControl);
  Settle();

  // Half of white over the window's blue-grey.
  const gfx::Color veiled = PixelAt(400, 280);
  for (const auto [channel, window_level] :
       {std::pair{&gfx::RedOf, 0x20}, {&gfx::GreenOf, 0x30}, {&gfx::BlueOf, 0x40}}) {
    // For red this is (0x20 + 0xFF) / 2 = 143. An opacity of 128 out of 255 is slightly more than
    // half, hence the tolerance of 1.
    const int halfway = (window_level + 0xFF) / 2;
    EXPECT_NEAR(channel(veiled), halfway, 1);
  }
  EXPECT_NE(PixelAt(238, 198), PixelAt(238, 198 + 8));  // Checkers, turned.
  ASSERT_TRUE(EqualsFullRepaint());

  // Parks the pointer outside the target and clears the list of drawn areas, so that the next move
  // alone is measured.
  MovePointer({300, 200});
  firmware.display.drawn.clear();
  MovePointer({700, 200});
  EXPECT_EQ(TakeLog(), Log{"target enter"});
  EXPECT_EQ(PixelAt(710, 210), gfx::kBlack | 0x00FF00);
  // Where the pointer was, and where it is.
  EXPECT_THAT(firmware.display.drawn,
              testing::UnorderedElementsAre(Area{700, 200, 32, 32}, Area{300, 200, 32, 32}));
  ASSERT_TRUE(EqualsFullRepaint());
  firmware.display.SavePng("compositor-tree");
}

// A view of one opaque colour that draws nothing over it keeps the colour alone, in place of a
// picture. It must look the same as the picture would, however it is composited.
TEST_F(CompositorTest, PanelOfOneColourLooksAsItsPictureWould) {
  const gfx::Bitmap picture = Checkers(400, 300);
  CView& ground = AddView(content(), {100, 100, 500, 400});
  ground.SetImageFromPixels(ElementBytes(picture.pixels()),
                            Guid{"5eed0000-0000-0000-0000-000000000003"});
  ground.SetDrawImage(true);
  const auto shown = [&](bool draws_nothing) {
    CView& holder = AddView(content(), {0, 0, 1024, 768});
    // The holder's opacity, the panel's own and the rotation apply together, so both ways of
    // keeping the colour pass through the same blending.
    holder.SetOpacity(200);
    CView* panel = nullptr;
    if (draws_nothing) {
      panel = &AddView(holder, {150, 130, 420, 370}, 0xFF3060A0);
    } else {
      // A delegate may draw, so its view keeps a picture.
      panel = &AddProbe(holder, "panel", {150, 130, 420, 370}).view();
      panel->SetBackgroundColor(0xFF3060A0);
    }
    panel->SetOpacity(150);
    panel->SetRotation(30);
    panel->SetPivotX(60);
    panel->SetPivotY(40);
    Settle();
    // Copied before the holder is removed, since the next pass changes the display.
    std::vector<uint32_t> pixels = firmware.display.Pixels();
    holder.RemoveFromParent();
    // Leaves the bare ground, so that the second panel is drawn over the same pixels as the first.
    Settle();
    return pixels;
  };
  const std::vector<uint32_t> as_colour = shown(true);
  const std::vector<uint32_t> as_picture = shown(false);
  // The loop below indexes both with one counter, so differing sizes must end the test here.
  ASSERT_EQ(as_colour.size(), as_picture.size());
  size_t differing = 0;
  for (size_t i = 0; i < as_colour.size(); ++i) differing += as_colour[i] != as_picture[i];
  EXPECT_EQ(differing, 0U);
}

TEST_F(CompositorTest, FlattenedViewFadesItsChildrenOnce) {
  CView& black = AddView(content(), {0, 0, 1024, 768}, gfx::kBlack);
  for (const bool flatten : {false, true}) {
    SCOPED_TRACE(flatten);
    CView& group = AddView(black, {100, 100, 300, 300});
    AddView(group, {0, 0, 100, 100}, gfx::kWhite);
    group.SetOpacity(128);
    group.SetFlatten(flatten);
    Settle();
    // White at 128 over black gives 128 with or without flattening. Were the opacity applied
    // twice, the result would be about 64.
    EXPECT_NEAR(gfx::RedOf(PixelAt(150, 150)), 128, 1);
    group.RemoveFromParent();
  }
}

TEST_F(CompositorTest, ViewFreedDuringItsOwnEventIsForgottenEverywhere) {
  Probe& probe = AddProbe(content(), "probe", {100, 100, 300, 200});
  Probe& other = AddProbe(content(), "other", {400, 100, 600, 200});
  GetFocusManager().AddFocusable(&probe.view(), true);
  GetFocusManager().AddFocusable(&other.view(), true);
  GetFocusManager().SetFocus(&probe.view());
  // The weak reference turns null when the view is freed, which lets the test check this without
  // touching the view.
  const WeakRef<CView> freed = &probe.view();
  probe.on_event = [&](const std::string& event) {
    // Removes the view from inside its own handler, while the dispatcher is still delivering the
    // press.
    if (event == "down") probe.view().RemoveFromParent();
  };
  MovePointer({150, 150});
  PressLeft();
  MovePointer({160, 150});
  ReleaseLeft();
  EXPECT_EQ(freed.get(), nullptr);
  // Nothing follows "down": the move and the release that come after it must not reach the freed
  // view.
  EXPECT_EQ(TakeLog(), (Log{"probe gained", "probe enter", "probe down"}));

  EXPECT_EQ(GetFocusManager().Query(FocusQuery::Focused), nullptr);
  // Of the two views registered, the other one is left.
  EXPECT_EQ(GetFocusManager().size(), 1u);
  // Neither the key nor a click on the empty spot logs anything; the entries below come from
  // FocusFirst and from the last move.
  Press(KeyAction::Tab);
  Click({150, 150});
  GetFocusManager().FocusFirst();
  MovePointer({450, 150});
  EXPECT_EQ(TakeLog(), (Log{"other gained", "other enter"}));
}

TEST_F(CompositorTest, PixelsOfAnImageNeverReadPastWhatWasGiven) {
  CView& view = AddView(content(), {100, 100, 104, 102});
  // Three pixels for an image of 4 by 2. Those given are kept, and the fourth place in the row
  // must read as 0.
  const std::vector<gfx::Pixel> short_of_pixels(3, 0xFF0000FF);
  const gfx::Bitmap* image = LoadImageFromPixels(ElementBytes(std::span{short_of_pixels}), 4, 2,
                                                 Guid{"5eed0000-0000-0000-0000-000000000003"});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Row(0)[2], 0xFF0000FF);
  EXPECT_EQ(image->Row(0)[3], 0u);

  const std::vector<gfx::Pixel> too_many(100, 0xFF00FF00);
  // The opposite case: the view is 4 by 2, so 8 of these 100 pixels are used. The point checked
  // below is its last one.
  view.SetImageFromPixels(ElementBytes(std::span{too_many}),
                          Guid{"5eed0000-0000-0000-0000-000000000004"});
  view.SetDrawImage(true);
  Settle();
  EXPECT_EQ(PixelAt(103, 101), gfx::kBlack | 0x00FF00);
}

// Windows may be built before the fonts are loaded.
TEST_F(CompositorTest, TextWithoutLoadedFontsHasTheBuiltInOne) {
  ReleaseFontFiles();
  // Without this the test could pass with a loaded font and prove nothing.
  ASSERT_EQ(CountGuiFonts(), 0u);
  CView& box = AddView(content(), {100, 100, 500, 200}, gfx::kBlack);
  auto& text = Create<CTextView>(box);
  text.view().SetFitBoth(true);
  text.view().SetForegroundColor(gfx::kWhite);
  text.SetText(u"Early");
  Settle();
  // The view fits itself to its text, so a width shows that the text was measured with some font.
  EXPECT_GT(text.view().GetWidth(), 20);
  // Counts the pixels that differ from the black box, because the exact shapes depend on the font.
  int lit = 0;
  for (int y = 100; y < 100 + text.view().GetHeight(); ++y) {
    for (int x = 100; x < 100 + text.view().GetWidth(); ++x) lit += PixelAt(x, y) != gfx::kBlack;
  }
  EXPECT_GT(lit, 20);
  // The loaded fonts are shared, so they are put back for the tests that follow.
  LoadFontFiles();
}

// The properties that change how a view's cache reaches the screen, each seen in pixels.
TEST_F(CompositorTest, ScaleColourMatrixImagePathAndOpacityReachThePixels) {
  AddView(content(), {0, 0, 1024, 768}, gfx::kBlack);
  Probe& scaled = AddProbe(content(), "scaled", {100, 100, 200, 200});
  scaled.view().SetHasContent(true);
  // Draws in the view's own coordinates, before the scale applies: 10 pixels become 20 on the
  // screen, from 100 to 120.
  scaled.on_draw = [](gfx::Canvas& canvas) {
    canvas.DrawRect(gfx::Rect::FromXywh(0, 0, 10, 10), {.color = gfx::kWhite});
  };
  scaled.view().SetScale(2);

  CView& red = AddView(content(), {300, 100, 350, 150}, 0xFFFF0000);
  gfx::ColorMatrix swap_red_and_blue{};
  // Read as rows of five, one for each resulting channel: red takes blue (2), green stays (6),
  // blue takes red (10) and alpha stays (18). The rest is zero, so alpha needs its entry or the
  // view would vanish.
  swap_red_and_blue[2] = swap_red_and_blue[6] = swap_red_and_blue[10] = swap_red_and_blue[18] = 1;
  red.SetColorMatrix(swap_red_and_blue);
  CView& matrixed = AddView(content(), {400, 100, 450, 150}, 0xFFFF0000);
  matrixed.SetColorMatrix(swap_red_and_blue);
  matrixed.SetUseColorMatrix(true);

  fake::Drive drive{fake::Drive::UsbPath(3), u"ART"};
  drive.AddFile(u"\\green.bmp", test::SolidBmp(8, 8, 0xFF00FF00));
  CView& picture = AddView(content(), {500, 100, 540, 140});
  picture.SetImageByPath("file://green.bmp");
  picture.SetDrawImage(true);

  CView& half = AddView(content(), {600, 100, 700, 200});
  half.SetOpacity(128);
  // Opacities multiply down the tree: 128 * 128 / 255 is about 64, which is also the red level of
  // white over black.
  CView& quarter = AddView(half, gfx::IntRect::FromXywh(0, 0, 50, 50), gfx::kWhite);
  quarter.SetOpacity(128);
  Settle();

  EXPECT_EQ(PixelAt(118, 118), gfx::kWhite);  // Ten pixels drawn, twenty shown.
  EXPECT_EQ(PixelAt(122, 122), gfx::kBlack);
  EXPECT_EQ(PixelAt(320, 120), 0xFFFF0000u);  // A matrix alone changes nothing.
  EXPECT_EQ(PixelAt(420, 120), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(520, 120), 0xFF00FF00u);
  EXPECT_EQ(quarter.GetEffectiveOpacity(), 64);
  EXPECT_NEAR(gfx::RedOf(PixelAt(620, 120)), 64, 1);
  ASSERT_TRUE(EqualsFullRepaint());
}

// A view that draws beyond itself, as a glow does, repaints that far around it.
TEST_F(CompositorTest, AnOutlineWidensTheAreaThatAChangeRepaints) {
  CView& view = AddView(content(), {300, 300, 350, 350}, gfx::kWhite);
  Settle();
  const auto repainted_after_a_change = [&] {
    firmware.display.drawn.clear();
    // Flips the colour but keeps the alpha, so each call makes a real change and the view stays
    // opaque.
    view.SetBackgroundColor(view.GetBackgroundColor() ^ 0x00FFFFFF);
    view.Invalidate();
    Settle();
    // Starts empty and grows to the bounding box of everything drawn, so it does not matter into
    // how many areas the repaint was split.
    gfx::IntRect reach;
    for (const Area& area : firmware.display.drawn) {
      reach = reach.Union(gfx::IntRect::FromXywh(static_cast<int>(area.x), static_cast<int>(area.y),
                                                 static_cast<int>(area.width),
                                                 static_cast<int>(area.height)));
    }
    return reach;
  };
  EXPECT_EQ(repainted_after_a_change(), gfx::IntRect::FromXywh(300, 300, 50, 50));
  // The width alone has no effect until the outline is switched on.
  view.SetOutlineWidth(10);
  EXPECT_EQ(repainted_after_a_change(), gfx::IntRect::FromXywh(300, 300, 50, 50));
  view.SetOutline(true);
  // Ten pixels on each side: the start moves from 300 to 290 and the size grows from 50 to 70.
  EXPECT_EQ(repainted_after_a_change(), gfx::IntRect::FromXywh(290, 290, 70, 70));
}

}  // namespace
}  // namespace toolkit
