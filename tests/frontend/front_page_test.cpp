// The front page: the order of its buttons, and how it looks.

#include "frontend/screens/front_page.h"

#include "platform/byte_reader.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"

namespace {

using FrontPage = Machine;
using Layout = std::vector<uint16_t>;

TEST(FrontPageLayout, StoredOrdersArrangeTheButtons) {
  const struct {
    const char* name;
    Layout stored;
    Layout shown;
  } cases[] = {
      {"none", {}, {5, 6, 7, 8, 9}},
      {"reversed", {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},
      {"an entry that is no button blocks the rest", {5, 20, 7, 8, 9}, {5, 6, 7, 8, 9}},
      {"short", {8}, {8, 6, 7, 9, 5}},
      {"a button named twice", {7, 7, 7, 7, 7}, {7, 6, 8, 9, 5}},
      {"too long", {6, 5, 7, 8, 9, 9, 9}, {6, 5, 7, 8, 9}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(frontend::ArrangeFrontPageButtons(test.stored), test.shown) << test.name;
  }
}

TEST_F(FrontPage, ShowsTheStoredLayoutAndWritesItOnlyWhenSaved) {
  const Layout stored{9, 8, 7, 6, 5};
  ASSERT_EQ(
      SetVariable(u"FPLayoutOrder", kFrontPageLayoutGuid, kVariableStored, ElementBytes(stored)),
      Status::Success);
  BootToSetup();
  frontend::ShowFrontPage();
  Settle();
  EXPECT_TRUE(Shows(u"Start"));
  EXPECT_LT(Locate(u"BBS Menu").x, Locate(u"Setup").x);
  Screenshot("front_page");

  // Dragging the setup button to the front, then saving.
  Drag(Locate(u"Setup"), Locate(u"BBS Menu"));
  Settle();
  EXPECT_LT(Locate(u"Setup").x, Locate(u"BBS Menu").x);
  EXPECT_EQ(ReadArray<uint16_t>(*GetVariable(u"FPLayoutOrder", kFrontPageLayoutGuid)), stored);
  frontend::SaveFrontPageLayout();
  const Layout saved = ReadArray<uint16_t>(*GetVariable(u"FPLayoutOrder", kFrontPageLayoutGuid));
  EXPECT_EQ(saved.front(), 5);
  EXPECT_EQ(saved.size(), 5u);
}

TEST_F(FrontPage, TheBootOrderWindowListsTheOptionsWithTheirDevices) {
  BootToSetup();
  frontend::ShowFrontPage();
  Settle();
  ClickText(u"Boot Order");
  const gfx::IntPoint disk = Locate(u"UEFI: Hard Drive (64MB)");
  const gfx::IntPoint usb = Locate(u"UEFI: USB Drive (64MB)");
  EXPECT_LT(disk.y, usb.y);
  Screenshot("boot_order_window");
  const ByteVector before = *GetVariable(u"BootOrder", efi::kGlobalVariableGuid);

  // Esc asks; No keeps the window and the stored order.
  Drag(disk, {disk.x, usb.y + 10});
  Settle();
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Save configuration and exit?"));
  Screenshot("boot_order_ask");
  ClickText(u"No");
  EXPECT_TRUE(Shows(u"UEFI: USB Drive (64MB)"));
  EXPECT_EQ(*GetVariable(u"BootOrder", efi::kGlobalVariableGuid), before);

  Press(Key::Escape);
  ClickText(u"Yes");
  EXPECT_TRUE(Shows(u"Start"));
  const ByteVector after = *GetVariable(u"BootOrder", efi::kGlobalVariableGuid);
  EXPECT_EQ(ReadArray<uint16_t>(after),
            (std::vector{ReadArray<uint16_t>(before)[1], ReadArray<uint16_t>(before)[0]}));
}

TEST_F(FrontPage, TheBbsMenuListsTheBootNowEntries) {
  BootToSetup();
  frontend::ShowFrontPage();
  Settle();
  ClickText(u"BBS Menu");
  EXPECT_TRUE(Shows(u"UEFI: Hard Drive (64MB)"));
  Screenshot("bbs_popup");
  Press(Key::Escape);
  ClickText(u"Yes");
  EXPECT_TRUE(Shows(u"Start"));

  ClickText(u"BBS Menu");
  ClickText(u"UEFI: Hard Drive (64MB)");
  ASSERT_EQ(booted.size(), 1u);
  EXPECT_EQ(booted[0], disk->Path());
}

TEST_F(FrontPage, ADamagedLayoutShowsEveryButton) {
  const uint8_t damaged[] = {9, 0, 9, 0, 42};
  ASSERT_EQ(SetVariable(u"FPLayoutOrder", kFrontPageLayoutGuid, kVariableStored, damaged),
            Status::Success);
  BootToSetup();
  frontend::ShowFrontPage();
  Settle();
  for (StringView button : {u"Setup", u"Continue", u"Shell", u"Boot Order", u"BBS Menu"})
    EXPECT_TRUE(Shows(button)) << fake::ToUtf8(button);
  EXPECT_LT(Locate(u"BBS Menu").x, Locate(u"Setup").x);
}

}  // namespace
