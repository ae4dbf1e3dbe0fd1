// The quiet-boot logo and the boot-logo table that the loader finds.
#include <numeric>

#include "engine/state.h"
#include "platform/efi/acpi.h"
#include "post/post_manager.h"
#include "post/text/console.h"
#include "tests/boot/boot_fixture.h"
#include "tests/firmware/acpi_tables.h"

namespace boot_test {
namespace {

constexpr uint8_t kQuietBoot = 1;
constexpr uint8_t kNativeMode = 2;

class BootLogo : public BootTest {
 protected:
  BootLogo() { firmware.display.AddDevicePath(); }

  fake::AcpiTables acpi;
};

TEST_F(BootLogo, TheLoaderFindsATableWithARightChecksum) {
  StoreEngineVariable({}, {}, kNativeMode);
  ASSERT_TRUE(BootsFrom(disk->Path()));
  const ByteVector* found = acpi.Find("BGRT");
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->size(), sizeof(efi::BootLogoTable));
  EXPECT_EQ(std::accumulate(found->begin(), found->end(), 0u) % 256, 0);

  const auto table = *ReadAt<efi::BootLogoTable>(*found);
  EXPECT_EQ(table.header.length, 56);
  EXPECT_EQ(table.header.revision, 1);
  EXPECT_EQ(std::tuple(table.version, table.displayed, table.image_type), std::tuple(1, 1, 0));
  const auto* image = reinterpret_cast<const char*>(table.image_address);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string_view(image, 2), "BM");
  EXPECT_LT(table.image_x, firmware.display.Width());
  EXPECT_LT(table.image_y, firmware.display.Height());
}

TEST_F(BootLogo, LeavingTheLogoMarksTheTableNotDisplayed) {
  StoreEngineVariable({}, {}, kNativeMode);
  PowerOn();
  const ByteVector* found = acpi.Find("BGRT");
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(post::PostManager().LeaveQuietBoot(), Status::Success);
  found = acpi.Find("BGRT");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(ReadAt<efi::BootLogoTable>(*found)->displayed, 0);
  EXPECT_EQ(std::accumulate(found->begin(), found->end(), 0u) % 256, 0);
}

TEST_F(BootLogo, TabLeavesTheLogoForTheTextPostScreen) {
  StoreEngineVariable({}, {}, kNativeMode);
  PowerOn();
  ASSERT_EQ(ReadAt<efi::BootLogoTable>(*acpi.Find("BGRT"))->displayed, 1);
  EXPECT_FALSE(firmware.console.Shows(u"BIOS Revision"));
  Press(kTab);
  EXPECT_TRUE(firmware.console.Shows(u"BIOS Revision")) << firmware.console.Dump();
  EXPECT_EQ(ReadAt<efi::BootLogoTable>(*acpi.Find("BGRT"))->displayed, 0);
}

// Boxes over the logo come and go each at its own time, whichever goes first; the logo returns with
// the last.
TEST_F(BootLogo, TimedInfoBoxesOverTheLogoStayEachForItsOwnTime) {
  StoreEngineVariable({}, {}, kQuietBoot);
  Store(u"Timeout", AsBytes(uint16_t{30}));
  PowerOn();
  ASSERT_TRUE(post::IsScreenInGraphicsMode());
  const std::vector<uint32_t> logo = firmware.display.Pixels();
  PostManagerProtocol& slots = post::PostManager();
  // The wide box stands out on both sides of the narrow one.
  const StringView wide = u"A box much wider than the other";
  const StringView narrow = u"Narrow";

  const struct {
    const char* name;
    uint64_t wide_seconds;
    uint64_t narrow_seconds;
  } cases[] = {
      {"the lower box goes first", 1, 5},
      {"the upper box goes first", 5, 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(slots.TimedInfoBox(u"Note", wide.data(), c.wide_seconds, nullptr), Status::Success);
    RunFor(Milliseconds(500));
    ASSERT_EQ(slots.TimedInfoBox(u"Note", narrow.data(), c.narrow_seconds, nullptr),
              Status::Success);
    EXPECT_TRUE(firmware.console.Shows(narrow)) << c.name;
    EXPECT_TRUE(firmware.console.Shows(u"A box much")) << c.name;

    RunFor(Seconds(1));  // The first of them has timed out.
    const bool wide_stays = c.wide_seconds > c.narrow_seconds;
    EXPECT_FALSE(post::IsScreenInGraphicsMode()) << c.name;
    EXPECT_EQ(firmware.console.Shows(u"A box much"), wide_stays)
        << c.name << firmware.console.Dump();
    EXPECT_EQ(firmware.console.Shows(narrow), !wide_stays) << c.name << firmware.console.Dump();

    RunFor(Seconds(5));  // And now the other.
    EXPECT_TRUE(post::IsScreenInGraphicsMode()) << c.name;
    EXPECT_EQ(firmware.display.Pixels(), logo) << c.name;
  }
}

TEST_F(BootLogo, OnlyTheNativeModePublishesATable) {
  StoreEngineVariable({}, {}, kQuietBoot);
  ASSERT_TRUE(BootsFrom(disk->Path()));
  EXPECT_EQ(acpi.Find("BGRT"), nullptr);
}

}  // namespace
}  // namespace boot_test
