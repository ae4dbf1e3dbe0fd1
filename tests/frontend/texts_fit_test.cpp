// Every text whole: each screen that a person can reach, in each language and on both screens.

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/boot_menu.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/question_row.h"
#include "frontend/pages/setup_page.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favorites.h"
#include "frontend/tools/flash_tool.h"
#include "frontend/tools/screenshot.h"
#include "platform/contains.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "tests/frontend/dialog_test.h"
#include "tests/frontend/fan_register_faults.h"
#include "tests/machine/text_fit.h"
#include "toolkit/core/view/frame_buffer.h"

namespace {

// Walks through setup's screens and has Look check that their texts are whole, once for each pair
// of language and screen size. Each test first boots through BootToSetupInTheLanguage, which
// applies the pair, and then opens one screen after another, giving Look a name for each. Captions
// change with the language and places with the screen, so tests find texts by question or string
// id, tabs by their order, and fixed points through the toolkit's scaling.
class TextsFit : public DialogTest, public testing::WithParamInterface<LanguageAndScreen> {
 protected:
  // Language and display mode are set before the boot, so setup starts with both.
  void BootToSetupInTheLanguage() {
    SetLanguage(GetParam().language);
    firmware.display.SetModes({GetParam().screen});
    BootToSetup();
  }

  void Look(std::string_view screen) { ExpectTextsWhole(screen); }

  // The text of the board's question in the language shown.
  static String Shown(StringView english_prompt) {
    // The English prompt only finds the record; the text returned is read from its string id at
    // the time of the call.
    const engine::ControlRecord& question = Question(english_prompt);
    return frontend::Text{question.hii_handle, question.prompt}.Get();
  }

  // The texts of the tab strip, from the left.
  std::vector<ScreenText> Tabs() const {
    std::vector<ScreenText> tabs = ReadScreenTexts();
    // Keeps the texts whose middle lies in the strip, given in lengths of the 1024 x 768 design.
    // At a width of 1280 the right limit of 844 becomes 1055. Nothing is sorted here, so callers
    // that pick a tab by index rely on the order of ReadScreenTexts.
    std::erase_if(tabs, [](const ScreenText& text) {
      return text.middle.y < toolkit::ScaleY(80) || text.middle.y > toolkit::ScaleY(110) ||
             text.middle.x > toolkit::ScaleX(844);
    });
    return tabs;
  }

  // Opens the link with that prompt, from the page's top; false when the focus cannot reach it.
  bool OpenLink(StringView link) {
    // A link in view is clicked. One further down is not among the texts shown, so the focus walks
    // down and the page scrolls with it, for at most 40 steps.
    if (Shows(link)) {
      ClickText(link);
      return true;
    }
    constexpr int kMaxRows = 40;
    for (int row = 0; row < kMaxRows; ++row) {
      Press(Key::Down);
      if (Contains(ReadFocusedRow(), link, &ScreenText::text)) {
        Press(kEnter);
        return true;
      }
    }
    return false;
  }

  // The flash tool behind its question of the method, and the question of leaving it.
  void LeaveFlashTool() {
    // Expects the tool itself in front, with the question of the method already answered. It must
    // end on the advanced frame, because callers go on with links and tabs.
    Look("flash tool");
    Press(Key::Escape);
    Look("flash tool, leave");
    ClickText(engine::GetHiiString(StringId::Yes));
    EXPECT_TRUE(frontend::AdvancedFrame().IsShown());
  }

  // The prompts of the links on the page shown.
  static std::vector<String> Links() {
    // The prompts are returned as strings of their own, since the caller leaves the page while it
    // goes through them. Without a current page the list is empty.
    std::vector<String> links;
    frontend::SetupPage* page = frontend::CurrentSetupPage();
    if (!page) return links;
    for (const auto& row : page->Rows()) {
      const frontend::Question& question = frontend::QuestionRow::Of(*row)->question();
      const engine::ControlType type = question.control.type;
      // A Link counts only if it has a destination; a PageLink always does.
      const bool leads_to_a_page =
          type == engine::ControlType::PageLink ||
          (type == engine::ControlType::Link && question.control.destination != engine::kNoPage);
      if (!leads_to_a_page) continue;
      if (row->state() != toolkit::ControlState::Normal) continue;
      links.push_back(String{question.prompt.Get()});
    }
    return links;
  }
};

TEST_P(TextsFit, TheAdvancedModeWithEveryTabAndItsPages) {
  BootToSetupInTheLanguage();
  const size_t tab_count = Tabs().size();
  // Guards against a strip that was not recognised: with no tabs found, the loop would check
  // nothing and still pass.
  ASSERT_GE(tab_count, 5u);
  for (size_t tab = 0; tab < tab_count; ++tab) {
    // The strip is read anew on each round, after the pages of the previous tab have been visited.
    const ScreenText shown = Tabs().at(tab);
    Click(shown.middle);
    const std::string name = "tab" + std::to_string(tab);
    Look(name);
    // The links are gathered once, before the first is opened, and go one level deep: those on a
    // sub-page are not followed. A link that cannot be reached is passed over without failing.
    for (const String& link : Links()) {
      if (!OpenLink(link)) continue;
      Look(name + " > " + fake::ToUtf8(link));
      Press(Key::Escape);
      // Escape leads back from a sub-page, but from the flash tool's question it leads into the
      // tool.
      if (!frontend::AdvancedFrame().IsShown()) LeaveFlashTool();
    }
  }
}

TEST_P(TextsFit, TheLumoMode) {
  BootToSetupInTheLanguage();
  Press(Key::F7);
  Look("lumo");
  ClickText(engine::GetHiiString(StringId::LumoSwitchAll));
  Look("lumo, switch all");
}

TEST_P(TextsFit, TheHotKeysDialogsAndPopups) {
  BootToSetupInTheLanguage();
  // Each window is closed before the next key, so that the key reaches the page and not the
  // window.
  for (const Key key : {Key::F1, Key::F2, Key::F5, Key::F10, Key::F8}) {
    Press(key);
    Look("key " + std::to_string(static_cast<int>(key)));
    Press(Key::Escape);
  }
  CallInSetup(frontend::OpenLastModified);
  Look("last modified");
  Press(Key::Escape);
  CallInSetup(frontend::OpenDateTimeDialog);
  Look("date and time");
  Press(Key::Escape);
  CallInSetup([] { frontend::OpenPasswordDialog(Question(u"Administrator Password")); });
  Look("password");
  Press(Key::Escape);
  Click({toolkit::ScaleX(250), toolkit::ScaleY(56)});
  Look("language popup");
  Press(Key::Escape);
  // Runs through the message numbers from 0 up to BootOptionNameReserved; a message numbered after
  // it would not be looked at. Each template is shown both as a notice and as a question.
  for (int message = 0; message <= static_cast<int>(engine::Message::BootOptionNameReserved);
       ++message) {
    const engine::MessageBoxTemplate& shown =
        engine::GetMessageTemplate(static_cast<engine::Message>(message));
    CallInSetup([&shown] { frontend::TellInMessageBox(shown); });
    Look("notice " + std::to_string(message));
    Press(Key::Escape);
    CallInSetup([&shown] { frontend::AskInMessageBox(shown, frontend::MessageAction::Close); });
    Look("question " + std::to_string(message));
    Press(Key::Escape);
  }
  Press(Key::F12);
  Look("screenshot chooser");
  Press(kEnter);
  Look("screenshot saved");
  Press(kEnter);
}

// The list of changes before a save names each setting with its old and new value.
TEST_P(TextsFit, TheSaveList) {
  BootToSetupInTheLanguage();
  // Counted from 0, this is the fourth tab, Advanced. Its title differs by language, so its place
  // is used.
  Click(Tabs().at(3).middle);
  ClickText(Shown(u"CPU Configuration"));
  FocusRow(Shown(u"Virtualization"));
  // Changes the focused value, without which the list would have no entry for it.
  Press(u'-');
  Press(Key::F10);
  ASSERT_TRUE(Shows(Shown(u"Virtualization")));
  Look("save list");
}

TEST_P(TextsFit, TheFavouritesFanControlAndTools) {
  BootToSetupInTheLanguage();
  Press(Key::F3);
  Look("tree map");
  Press(Key::Escape);
  Press(Key::F6);
  Look("fan control");
  {
    // Register reads fail only while this object lives, so the click has to happen inside the
    // block.
    const FailingFanRegisterReads failing;
    ClickText(engine::GetHiiString(StringId::FanSilent));
  }
  Look("fan control, not programmed");
  Press(kEnter);
  Press(Key::Escape);
  CallInSetup(frontend::EnterFlashTool);
  Look("flash method");
  Press(Key::Escape);
  Press(Key::Down);
  Press(kEnter);
  LeaveFlashTool();
  // The seventh tab, which holds the link clicked next.
  Click(Tabs().at(6).middle);
  ClickText(Shown(u"O.C. Profile"));
  Look("o.c. profile");
}

// Each TEST_P above runs once for every entry of EveryLanguageAndScreen, under a name made by
// LanguageAndScreenName.
INSTANTIATE_TEST_SUITE_P(All, TextsFit, testing::ValuesIn(EveryLanguageAndScreen()),
                         LanguageAndScreenName);

}  // namespace
