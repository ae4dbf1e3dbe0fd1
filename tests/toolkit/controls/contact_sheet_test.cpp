// Draws every control in each of its looks, with the real theme and art, into
// test-output/controls.png. Look at that picture after changing how anything is drawn.
#include "platform/byte_reader.h"
#include "resources/styles/setup_page.h"
#include "tests/support/paths.h"
#include "tests/toolkit/controls/controls_test.h"
#include "toolkit/controls/basic/edit_box.h"
#include "toolkit/controls/basic/item_button.h"
#include "toolkit/controls/basic/label.h"
#include "toolkit/controls/basic/progress_bar.h"
#include "toolkit/controls/basic/separator.h"
#include "toolkit/controls/basic/text_area.h"
#include "toolkit/controls/basic/toggle_switch.h"
#include "toolkit/controls/choice/combo_box.h"
#include "toolkit/controls/choice/option_item.h"
#include "toolkit/controls/choice/option_list.h"
#include "toolkit/controls/containers/flow_container.h"
#include "toolkit/controls/containers/grid_container.h"
#include "toolkit/controls/containers/horizontal_list_container.h"
#include "toolkit/controls/containers/reorder_list_container.h"
#include "toolkit/controls/containers/tree_node_container.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/pictures/dial_gauge.h"
#include "toolkit/controls/pictures/icon_tile.h"
#include "toolkit/controls/pictures/image_button.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/controls/pictures/spinner.h"
#include "toolkit/controls/time/clock.h"
#include "toolkit/controls/time/date_picker.h"
#include "toolkit/controls/time/time_picker.h"

namespace test {
namespace {

using namespace toolkit;
using namespace frontend::style;

constexpr int kCellWidth = 190;
constexpr int kCellPitch = 202;
constexpr int kLineHeight = 28;
constexpr efi::Time kSomeTime{.year = 2024, .month = 3, .day = 7, .hour = 9, .minute = 5};

constexpr auto kLitText = kBody + kLiveText + With(Attr::FocusedBackground, color::kDeepAccent);
constexpr auto kNode = kBody + With({{Attr::FitHeight, true},
                                     {Attr::Expandable, true},
                                     {Attr::CollapsedIcon, ImageId::SubmenuArrow},
                                     {Attr::ExpandedIcon, ImageId::DropDownArrow},
                                     {Attr::NodeActionIcon, ImageId::FavoriteIcon},
                                     {Attr::HoveredNodeActionIcon, ImageId::FavoriteIconActive}});
constexpr auto kMargins = With({{Attr::MarginX, 8}, {Attr::MarginY, 5}});

class ContactSheet : public ControlsTest {
 protected:
  using Place = std::array<int, 4>;

  void SetUp() override {
    LoadArt();
    ControlsTest::SetUp();
    AddView(content(), content().GetBounds(), color::kCanvas);
  }

  void LoadArt() {
    struct Entry {
      uint32_t id, offset, size;
    };
    const ByteVector set = ReadFile(GeneratedPath("gui_images.bin"));
    ByteReader index{Bytes{set}.subspan(sizeof(uint32_t))};
    for (uint32_t count = *index.Read<uint32_t>(); count > 0; --count) {
      const Entry entry = *index.Read<Entry>();
      images.files[entry.id] = ToVector(Bytes{set}.subspan(entry.offset, entry.size));
    }
  }

  template <typename T>
  T& Put(CView& parent, Place place, const auto& style, ValueKind kind = {}, Value value = {},
         OptionData options = {}) {
    T& control = Add<T>(parent, place, style.rows);
    control.SetOptionTable(std::move(options));
    control.SetValueKind(kind);
    control.SetData(std::move(value));
    return control;
  }

  // One row of the sheet: the control in its five looks.
  template <typename T>
  void AddRow(const char* name, const auto& style, ValueKind kind, const Value& value,
              const OptionData& options = {}, int height = kLineHeight, int width = kCellWidth) {
    rows_.push_back({name, next_y_, height});
    for (const Look look : kLooks) {
      T& control =
          Put<T>(content(), {XOf(look), next_y_, width, height}, style, kind, value, options);
      control.SetState(look == Look::Disabled ? ControlState::Disabled : ControlState::Normal);
      if (look == Look::Focused || look == Look::HoveredFocused) control.view().OnFocusGained();
      if (look == Look::Hovered || look == Look::HoveredFocused) control.view().OnPointerEnter({});
    }
    next_y_ += height + 3;
  }

  // Every row shows something, and more than one look.
  void CheckRows() {
    for (const Row& row : rows_) {
      const std::vector<gfx::Color> normal = PixelsOf(row, Look::Normal);
      EXPECT_NE(normal, std::vector(normal.size(), color::kCanvas)) << row.name;
      EXPECT_NE(normal, PixelsOf(row, Look::HoveredFocused)) << row.name;
    }
  }

  static int Column(int index) { return 8 + index * kCellPitch; }
  int next_y_ = 26;

 private:
  static constexpr Look kLooks[] = {Look::Normal, Look::Focused, Look::Disabled, Look::Hovered,
                                    Look::HoveredFocused};
  struct Row {
    const char* name;
    int y;
    int height;
  };

  static int XOf(Look look) { return Column(std::to_underlying(look)); }

  std::vector<gfx::Color> PixelsOf(const Row& row, Look look) const {
    std::vector<gfx::Color> pixels;
    for (int y = row.y; y < row.y + row.height; ++y) {
      for (int x = 0; x < kCellWidth; ++x) pixels.push_back(PixelAt(XOf(look) + x, y));
    }
    return pixels;
  }

  std::vector<Row> rows_;
};

TEST_F(ContactSheet, ShowsEveryControl) {
  using enum ValueKind;
  int column = 0;
  for (const auto* look : {u"Normal", u"Focused", u"Disabled", u"Hovered", u"Hovered, focused"}) {
    Put<CLabel>(content(), {Column(column++), 2, kCellWidth, 20}, kCaption, Text, look);
  }

  const OptionTable options{{u"Auto", u"Enabled", u"[:C 08 FFFF0037 FF2B0A10 Overheat"}, {}};
  AddRow<CLabel>("label", kLitText + With(Attr::VAlign, Alignment::Center), Text, u"Label");
  AddRow<CButton>("button", kPushButton, Text, u"Push button", {}, 35);
  AddRow<CButton>("icon button", IconButton(ImageId::FanIcon, ImageId::FanIconActive), Text,
                  u"Icon button", {}, 20);
  AddRow<CItemButton>("item button",
                      kLitText + With({{Attr::VAlign, Alignment::Center},
                                       {Attr::ActionIcon, ImageId::FavoriteIcon},
                                       {Attr::HoveredActionIcon, ImageId::FavoriteIconActive}}),
                      Text, u"Item button");
  AddRow<COptionItem>("option item", kLitText, Text, u"Option item", {}, 22);
  AddRow<CEditBox>("edit box", kEditBox, Unsigned16, 0x1F40,
                   NumberLimits{0, 0xFFFF, 1, NumberDisplay::Hex});
  AddRow<CEditBox>("plain password", kBody + kMargins, Password, u"secret", TextLimits{0, 20});
  AddRow<CComboBox>("combo box", kComboBox, Option, 1, options);
  AddRow<CToggleSwitch>("switch", kToggleSwitch, Boolean, 1, {}, 25);
  AddRow<CTextArea>("text area", kLitText + kMargins, Text, u"Text area", TextLimits{0, 99});
  AddRow<CDatePicker>("date picker", page::kPicker, Date, kSomeTime, {}, 24);
  AddRow<CTimePicker>("time picker", page::kPicker, Time, kSomeTime, {}, 24);
  AddRow<CClock>("clock", kClock, None, {}, {}, 44);
  AddRow<CImageButton>("image button",
                       Picture(ImageId::FanIcon) + With(Attr::FocusedImage, ImageId::FanIconActive),
                       None, {}, {}, 20, 20);
  AddRow<CTreeNodeContainer>("tree node", kNode, Text, u"Tree node", {}, 23);
  const int y = next_y_ + 8;

  // Lists.
  OptionTable many;
  for (int i = 1; i <= 14; ++i) many.options.push_back(Format(u"DDR4-%d", 1066 + 200 * i));
  Put<COptionList>(content(), {Column(0), y, kCellWidth, 0}, kOptionList, Option, 11, many)
      .view()
      .OnFocusGained();
  Put<CComboBox>(content(), {Column(1), y, kCellWidth, kLineHeight}, kComboBox, Option, 1, options)
      .view()
      .OnKey(KeyAction::Enter);
  Put<CComboBox>(content(), {Column(1), y + 110, kCellWidth, kLineHeight}, kComboBox, Option, 2,
                 options);
  Put<CDatePicker>(content(), {Column(1), y + 145, 240, 24}, page::kPicker, Date, kSomeTime)
      .view()
      .OnKey(KeyAction::Enter);

  auto& tree = Add<CVerticalListContainer>(content(), {Column(2), y, kCellWidth, 92});
  for (const auto* title : {u"Main", u"Advanced", u"Boot"}) {
    auto& node =
        Put<CTreeNodeContainer>(tree.content_view(), {0, 0, kCellWidth, 0}, kNode, Text, title);
    Put<CTreeNodeContainer>(*node.GetContentView(), {0, 0, kCellWidth, 0}, kNode, Text, u"Page")
        .SetExpandable(false);
    node.SetExpanded(true);
  }

  // Bars and pictures.
  Put<CProgressBar>(content(), {Column(2), y + 110, kCellWidth, 14}, Fill(color::kRaised), Signed64,
                    60);
  Add<CSeparator>(content(), {Column(2), y + 130, kCellWidth, 10}, Ink(color::kOutline).rows);
  Add<CImage>(content(), {Column(2) + 50, y + 152, 67, 14}, Picture(ImageId::BrandMark).rows);
  Put<CIconTile>(content(), {Column(2) + 130, y + 145, 50, 28}, Picture(ImageId::ChannelATile),
                 Text, u"16");
  Add<CImageTransition>(content(), {Column(2) + 140, y + 190, 28, 28})
      .SetImageId(std::to_underlying(ImageId::FanIcon));
  Add<CSpinner>(content(), {Column(2) + 70, y + 185, 40, 40})
      .SetStillImageId(std::to_underlying(ImageId::FanStopped));
  Put<CDialGauge>(content(), {Column(4), y, 200, 200},
                  Fill(color::kSoftText) + With({{Attr::StartAngle, 135}, {Attr::EndAngle, 405}}),
                  Unsigned16, 450);
  // A picture without and with the pointer on it, and a spinner that runs.
  const auto fan = Picture(ImageId::FanIcon) +
                   With({{Attr::HoveredImage, ImageId::FanIconActive}, {Attr::ReportHover, true}});
  Add<CImage>(content(), {Column(4) + 20, y + 220, 20, 20}, fan.rows);
  Add<CImage>(content(), {Column(4) + 50, y + 220, 20, 20}, fan.rows).view().OnPointerEnter({});
  auto& spinner = Add<CSpinner>(content(), {Column(4) + 90, y + 210, 40, 40});
  spinner.SetMode(SpinnerMode::FastFan);
  spinner.Run(true);

  // Containers.
  const auto spacing =
      With({{Attr::ListSpacing, 2}, {Attr::ColumnSpacing, 2}, {Attr::RowSpacing, 2}});
  CControlBase* const containers[] = {
      &Add<CHorizontalListContainer>(content(), {Column(3), y, kCellWidth, 30}, spacing.rows),
      &Add<CFlowContainer>(content(), {Column(3), y + 35, kCellWidth, 62}, spacing.rows),
      &Add<CGridContainer>(content(), {Column(3), y + 102, kCellWidth, 62}, spacing.rows),
      &Add<CReorderListContainer>(content(), {Column(3), y + 169, kCellWidth, 94},
                                  (spacing + With(Attr::Orientation, Orientation::Vertical)).rows)};
  for (CControlBase* container : containers) {
    for (const auto* title : {u"One", u"Two", u"Three"}) {
      Put<CButton>(*container->GetContentView(), {0, 0, 75, 30}, kPushButton, Text, title);
    }
  }

  MovePointer({1010, 750});
  Wait(200);  // Until the clock has ticked.
  firmware.display.SavePng("controls");
  CheckRows();
}

// The panel is made when the picker first opens, from every attribute given until then.
TEST_F(ContactSheet, APickersPanelShowsTheStyleGivenBeforeItFirstOpened) {
  auto& picker = Focusable(Add<CDatePicker>(content(), {100, 100, 300, 30}, page::kPicker.rows));
  picker.ApplyAttributes(std::array{Attribute{Attr::ColumnWidth, 80}});
  picker.SetValueKind(ValueKind::Date);
  picker.SetData(efi::Time{2024, 3, 7});
  Focus(picker);
  Press(KeyAction::Enter);
  ASSERT_TRUE(picker.IsOpen());

  const gfx::Bitmap* step_up = page::kStepUpPictures.normal.Load();
  const gfx::Bitmap* small = page::kSmallButtonPictures.normal.Load();
  ASSERT_TRUE(step_up && small);
  for (int column = 0; column < CPicker::kColumnCount; ++column) {
    EXPECT_EQ(picker.up_button(column).view().GetWidth(), step_up->width());
    EXPECT_EQ(picker.up_button(column).view().GetHeight(), step_up->height());
    EXPECT_EQ(picker.column_text(column).view().GetWidth(), 80);
    EXPECT_EQ(picker.column_text(column).view().GetHeight(), 24);
  }
  EXPECT_EQ(picker.set_button().view().GetWidth(), small->width());
  EXPECT_EQ(picker.cancel_button().view().GetHeight(), small->height());
  Press(KeyAction::Escape);
  EXPECT_FALSE(picker.IsOpen());
}

}  // namespace
}  // namespace test
