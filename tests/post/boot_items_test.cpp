#include "post/boot/boot_items.h"

#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "post/boot/boot_menus.h"
#include "post/boot/boot_now.h"
#include "post/boot/boot_options.h"
#include "post/flow/boot_flows.h"
#include "resources/string_id.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class BootItemsTest : public test::PostTest {
 protected:
  BootItemsTest() {
    static PostManagerProtocol post_manager{.PostMessageBox = [](const char16_t*,
                                                                 const char16_t* message,
                                                                 MessageBoxType, uint8_t* button) {
      messages.emplace_back(message);
      *button = kAnswerOk;
      return Status::Success;
    }};
    EXPECT_EQ(InstallProtocol(&post_manager), Status::Success);
  }

  static std::vector<uint16_t> CachedOrder(engine::VariableIndex index) {
    return ReadArray<uint16_t>(engine::CopyCachedVariable(index));
  }

  static inline std::vector<String> messages;
};

TEST_F(BootItemsTest, DeletingAnInactiveOptionRemovesOneMarker) {
  StoreBootOption(1);
  StoreBootOption(2, 0);
  StoreBootOption(4, 0);
  StoreBootOption(3, kHidden);
  BuildBootOptionLists();
  EXPECT_EQ(engine::BuildVariableCache(), Status::Success);
  const uint16_t m = engine::OrderDisabledMarkers().boot_order;
  ASSERT_EQ(CachedOrder(engine::variable::kBootOrder), (std::vector<uint16_t>{1, m, m, 3}));

  EXPECT_EQ(DeleteBootOption(2), Status::Success);
  EXPECT_EQ(CachedOrder(engine::variable::kBootOrder), (std::vector<uint16_t>{1, m, 3}));
  EXPECT_EQ(FindBootOption(2), nullptr);
  EXPECT_EQ(messages, (std::vector<String>{u"Boot Option Deleted Successfully"}));
  EXPECT_EQ(DeleteBootOption(2), Status::NotFound);
}

TEST_F(BootItemsTest, DeletingAnInactiveDriverRemovesOneMarker) {
  for (const uint16_t number : {1, 2, 3}) {
    StoreOption(Format(u"Driver%04X", number),
                LoadOption(number == 2 ? 0 : kActive, u"Driver", PathOf(number)));
  }
  BuildBootOptionLists();
  EXPECT_EQ(engine::BuildVariableCache(), Status::Success);
  const uint16_t m = engine::OrderDisabledMarkers().driver_order;
  ASSERT_EQ(CachedOrder(engine::variable::kDriverOrder), (std::vector<uint16_t>{1, 3, m}));

  EXPECT_EQ(DeleteDriverOption(2), Status::Success);
  EXPECT_EQ(CachedOrder(engine::variable::kDriverOrder), (std::vector<uint16_t>{1, 3}));
  EXPECT_EQ(FindDriverOption(2), nullptr);
}

TEST_F(BootItemsTest, EmptyLanguageCodesAreSkipped) {
  const struct {
    const char* name;
    std::string_view codes;
    std::vector<std::string> listed;
  } cases[] = {
      {"trailing", "en-US;fr-FR;", {"en-US", "fr-FR"}},
      {"doubled and leading", ";de-DE;;ja-JP", {"de-DE", "ja-JP"}},
      {"only separators", ";;", {"en-US"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                          AsBytes(std::array{'e', 'n', '-', 'U', 'S', '\0'})),
              Status::Success);
    ByteVector codes = ToVector(ElementBytes(c.codes));
    codes.push_back(0);
    EXPECT_EQ(SetVariable(u"PlatformLangCodes", efi::kGlobalVariableGuid, kVariableVolatile, codes),
              Status::Success);
    BuildLanguageList();
    std::vector<std::string> listed;
    for (const engine::Language& language : engine::LanguageList()) listed.push_back(language.code);
    EXPECT_EQ(listed, c.listed) << c.name;
  }
}

TEST_F(BootItemsTest, TheBbsMenuCutsACopyOfALongName) {
  const String long_name = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters.
  BootNow().names = {long_name, String{u"Second"}};
  firmware.clock.Start([] { ShowBbsMenu(); });
  firmware.keyboard.Press(efi::ScanCode::Down);
  firmware.keyboard.Press(u'\r');
  ASSERT_TRUE(firmware.clock.RunToEnd());
  EXPECT_TRUE(firmware.console.Shows(u"ABCDEFGHIJKLMNOPQRSTUVWXY...")) << firmware.console.Dump();
  EXPECT_EQ(BootNow().names.front(), long_name);
  EXPECT_EQ(BootNow().selection, 1);
}

// The menu that a driver may raise through the boot-now hook, over a stand-in popup menu.
class BootNowMenuTest : public test::PostTest {
 protected:
  struct Answer {
    Status status;
    uint16_t index;
  };

  BootNowMenuTest() {
    static PostManagerProtocol post_manager{.ShowPopupMenu = [](efi::HiiHandle, StringId title,
                                                                StringId, PopupMenuItem* items,
                                                                uint16_t count, uint16_t* index) {
      EXPECT_EQ(title, StringId::SelectBootDevice);
      shown.assign(items, items + count);
      *index = answer.index;
      return answer.status;
    }};
    EXPECT_EQ(InstallProtocol(&post_manager), Status::Success);
  }

  static inline std::vector<PopupMenuItem> shown;
  static inline Answer answer{};
};

TEST_F(BootNowMenuTest, OffersTheEnabledEntriesAndEnterSetup) {
  StoreBootOption(1);
  StoreBootOption(2, 0);
  StoreBootOption(3);
  BuildBootOptionLists();
  BootNow().names = {String{u"Disk"}, String{u"Off"}, String{u"Stick"}};

  const struct {
    const char* name;
    Answer answer;
    uint16_t selection;
    bool enter_setup;
  } cases[] = {
      {"a device", {Status::Success, 2}, 2, false},
      {"Enter Setup", {Status::Success, 3}, 0, true},
      {"Esc", {Status::Aborted, 1}, 0, false},
  };
  for (const auto& c : cases) {
    engine::State().enter_setup = false;
    engine::State().boot_flow = BootFlow::BootMenu;
    BootNow().selection = 9;
    answer = c.answer;
    EXPECT_EQ(ShowBootNowMenu(), c.answer.status) << c.name;
    ASSERT_EQ(shown.size(), 4u) << c.name;
    EXPECT_EQ(engine::GetHiiString(shown[0].text), u"Disk") << c.name;
    EXPECT_EQ(shown[1].text, PopupMenuItem::kDisabledMark) << "an inactive option";
    EXPECT_EQ(engine::GetHiiString(shown[2].text), u"Stick") << c.name;
    EXPECT_EQ(shown[3].text, StringId::EnterSetup) << c.name;
    EXPECT_EQ(BootNow().selection, c.selection) << c.name;
    EXPECT_EQ(engine::State().enter_setup, c.enter_setup) << c.name;
    EXPECT_EQ(engine::State().boot_flow, BootFlow::Normal) << c.name;
    EXPECT_EQ(GetVariableAs<uint32_t>(u"BootFlow", kBootFlowVariableGuid).value_or(9), 0u)
        << c.name;
  }
}

}  // namespace
}  // namespace post
