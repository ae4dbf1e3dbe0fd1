// My Favorite: the tree map that edits the list, "MyFav", and the page of favourite questions.

#include "frontend/screens/favorites.h"

#include <algorithm>

#include "engine/forms/model.h"
#include "frontend/elements/text.h"
#include "frontend/pages/board_forms.h"
#include "frontend/state.h"
#include "platform/byte_reader.h"
#include "platform/contains.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"
#include "toolkit/core/input/focus_manager.h"

namespace {

struct [[gnu::packed]] Entry {
  uint16_t ordinal, second_key, form_id;
  bool operator==(const Entry&) const = default;
};

class Favorites : public Machine {
 protected:
  static std::optional<std::vector<Entry>> StoredFavorites() {
    const Result<ByteVector> stored = GetVariable(u"MyFav", kFrontEndVariableGuid);
    if (!stored) return std::nullopt;
    return ReadArray<Entry>(*stored);
  }
  static std::optional<uint8_t> DeletedAll() {
    const Result<ByteVector> flag = GetVariable(u"CheckFavDelAll", kFrontEndVariableGuid);
    return flag && flag->size() == 1 ? std::optional{(*flag)[0]} : std::nullopt;
  }
  static void StoreFavorites(Bytes value) {
    ASSERT_EQ(SetVariable(u"MyFav", kFrontEndVariableGuid, kVariableStored, value),
              Status::Success);
  }
  // The entry that names the question with that prompt on a board form.
  static Entry EntryFor(ifr::FormId form, StringView prompt) {
    const engine::PageRecord* page = frontend::FindPageRecordById(form);
    for (const engine::ControlRecord& control : page->controls) {
      if (frontend::Text{control.hii_handle, control.prompt}.Get() == prompt)
        return {control.ordinal, control.second_key, form};
    }
    ADD_FAILURE() << "no " << fake::ToUtf8(prompt);
    return {};
  }
  // The favourites list is the right-hand column; the tree may show the same prompts.
  static std::optional<gfx::IntPoint> FindFavoriteRow(StringView text) {
    constexpr int kFavoritesLeft = 620;
    for (const ScreenText& shown : ReadScreenTexts()) {
      if (shown.text == text && shown.middle.x > kFavoritesLeft) return shown.middle;
    }
    return std::nullopt;
  }
  static bool InFavoritesList(StringView text) { return FindFavoriteRow(text).has_value(); }
  // A click on a tree row chooses it; the mark at the row's right end adds it.
  static constexpr int kTreeRowsStart = 148;
  void AddFromTree(StringView text) {
    constexpr int kTreeRowsEnd = kTreeRowsStart + 445;
    const gfx::IntPoint row = Locate(text);
    Click(row);
    Click({kTreeRowsEnd - 10, row.y});
  }
  static gfx::IntPoint FavoriteRow(StringView text) {
    const std::optional<gfx::IntPoint> row = FindFavoriteRow(text);
    EXPECT_TRUE(row) << fake::ToUtf8(text);
    return row.value_or(gfx::IntPoint{});
  }

  void SaveWithF10() {
    Press(Key::F10);
    ClickText(u"Ok");
    ASSERT_TRUE(WasReset());
  }
};

TEST_F(Favorites, F3OpensTheTreeMapWithTheDefaultFavourites) {
  BootToSetup();
  Press(Key::F3);
  EXPECT_TRUE(Shows(u"Setup Tree Map"));
  EXPECT_TRUE(Shows(u"My Favorite & Shortcut"));
  // The defaults that the board's pages have, in the order of the pages.
  EXPECT_TRUE(InFavoritesList(u"Overclock Profile"));
  EXPECT_TRUE(InFavoritesList(u"Fast Boot"));
  EXPECT_LT(Locate(u"Overclock Profile").y, Locate(u"Fast Boot").y);
  Screenshot("tree_map");

  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"Setup Tree Map"));
  // Nothing is stored before the user saves.
  EXPECT_FALSE(StoredFavorites());
}

TEST_F(Favorites, AddedAndRemovedInTheTreeMapAndSavedByF10) {
  BootToSetup();
  Press(Key::F3);
  ClickText(u"Delete All");
  EXPECT_FALSE(InFavoritesList(u"Fast Boot"));
  EXPECT_EQ(DeletedAll(), 1);

  AddFromTree(u"Asset Tag");
  AddFromTree(u"System Time");
  AddFromTree(u"Asset Tag");  // Twice is once.
  EXPECT_TRUE(InFavoritesList(u"Asset Tag"));
  EXPECT_TRUE(InFavoritesList(u"System Time"));
  EXPECT_EQ(DeletedAll(), 0);
  Screenshot("tree_map_added");

  // Delete removes the favourite that has the focus.
  Click(FavoriteRow(u"System Time"));
  Press(Key::Delete);
  EXPECT_FALSE(InFavoritesList(u"System Time"));
  EXPECT_TRUE(InFavoritesList(u"Asset Tag"));

  const Entry asset_tag = EntryFor(10004, u"Asset Tag");
  Press(Key::Escape);
  SaveWithF10();
  EXPECT_EQ(StoredFavorites(), (std::vector{asset_tag}));
}

// A link's page unfolds under its row: by the mark at its left, or all at once by the bar's
// toggle. Enter adds the chosen row as the mark at the right does.
TEST_F(Favorites, TheTreeOpensAndClosesAndEnterAddsARow) {
  BootToSetup();
  Press(Key::F3);
  ClickText(u"Delete All");
  ASSERT_TRUE(Shows(u"Security"));
  EXPECT_FALSE(Shows(u"Administrator Password"));
  const gfx::IntPoint link = Locate(u"Security");
  const gfx::IntPoint mark{kTreeRowsStart + 6, link.y};
  Click(mark);
  EXPECT_TRUE(Shows(u"Administrator Password"));
  Click(mark);
  EXPECT_FALSE(Shows(u"Administrator Password"));

  ClickText(u"expand all");
  EXPECT_TRUE(Shows(u"Administrator Password"));
  ClickText(u"collapse all");
  EXPECT_FALSE(Shows(u"Administrator Password"));
  EXPECT_TRUE(Shows(u"expand all"));

  ClickText(u"Asset Tag");
  EXPECT_FALSE(InFavoritesList(u"Asset Tag"));
  Press(kEnter);
  EXPECT_TRUE(InFavoritesList(u"Asset Tag"));
  // F4 goes to the question of the tree row that has the focus.
  Press(Key::F4);
  EXPECT_FALSE(Shows(u"Setup Tree Map"));
  EXPECT_TRUE(Contains(ReadFocusedRow(), StringView{u"Asset Tag"}, &ScreenText::text));
}

TEST_F(Favorites, F4GoesToTheQuestionOfAFavourite) {
  BootToSetup();
  Press(Key::F3);
  Click(FavoriteRow(u"Fast Boot"));
  Press(Key::F4);
  EXPECT_FALSE(Shows(u"Setup Tree Map"));
  EXPECT_TRUE(Contains(ReadFocusedRow(), StringView{u"Fast Boot"}, &ScreenText::text));
}

TEST_F(Favorites, ThePageUnderTheTreeMapShowsAFavouriteAddedThere) {
  BootToSetup();
  ClickText(u"My Favorites");
  ASSERT_TRUE(Shows(u"Fast Boot"));
  ASSERT_FALSE(Shows(u"Asset Tag"));
  Press(Key::F3);
  ClickText(u"Delete All");
  AddFromTree(u"Asset Tag");
  Press(Key::Escape);
  Settle();
  EXPECT_TRUE(Shows(u"Asset Tag"));
  EXPECT_FALSE(Shows(u"Fast Boot"));
}

TEST_F(Favorites, TheFavouritesPageEditsTheRealSetting) {
  BootToSetup();
  ClickText(u"My Favorites");
  ASSERT_TRUE(Shows(u"Fast Boot"));
  Screenshot("my_favorites_page");
  const uint8_t before = frontend::CachedSetup().fast_boot;
  FocusRow(u"Fast Boot");
  Press(before ? u'-' : u'+');
  EXPECT_NE(frontend::CachedSetup().fast_boot, before);
}

TEST_F(Favorites, AfterDeleteAllTheListStaysEmpty) {
  const uint8_t deleted = 1;
  ASSERT_EQ(SetVariable(u"CheckFavDelAll", kFrontEndVariableGuid, kVariableStoredBootOnly,
                        AsBytes(deleted)),
            Status::Success);
  BootToSetup();
  Press(Key::F3);
  EXPECT_FALSE(InFavoritesList(u"Fast Boot"));
}

// A stray byte, and entries whose questions are gone: the rest is shown, and all of it is kept.
TEST_F(Favorites, ADamagedListShowsWhatItCanAndLosesNothing) {
  BootToSetup();
  const Entry asset_tag = EntryFor(10004, u"Asset Tag");
  const Entry gone{0x7777, 0, 10004};
  const Entry no_form{1, 0, 0x4242};
  ByteVector stored = ToVector(ElementBytes(std::vector{gone, asset_tag, no_form}));
  stored.push_back(0x5A);
  StoreFavorites(stored);
  // As the next start of setup does.
  frontend::StartFavorites();

  Press(Key::F3);
  EXPECT_TRUE(InFavoritesList(u"Asset Tag"));
  EXPECT_FALSE(InFavoritesList(u"Fast Boot"));
  Press(Key::Escape);
  SaveWithF10();
  EXPECT_EQ(StoredFavorites(), (std::vector{gone, asset_tag, no_form}));
}

}  // namespace

namespace {

// The board's forms have no loop, so this one makes them one: the Security page links back to
// Main, and to itself.
TEST_F(Favorites, LinksBackAlongThePathStayLeaves) {
  BootToSetup();
  engine::PageRecord* main = engine::FindPage(kLinkedFormSetGuid, 10004);
  ASSERT_TRUE(main);
  const auto link =
      std::ranges::find(main->controls, engine::ControlType::Link, &engine::ControlRecord::type);
  ASSERT_NE(link, main->controls.end());
  engine::PageRecord* security = engine::GetPageRecord(link->destination);
  engine::ControlRecord back = *link;
  back.page = security->id;
  back.destination = main->id;
  back.ordinal = 0xF000;
  engine::ControlRecord self = back;
  self.destination = security->id;
  self.ordinal = 0xF001;
  security->controls.push_back(back);
  security->controls.push_back(self);

  Press(Key::F3);
  ClickText(u"expand all");
  EXPECT_TRUE(Shows(u"collapse all"));
  // The link on Main, and the two that lead back, each once.
  size_t links = 0;
  for (const ScreenText& shown : ReadScreenTexts()) links += shown.text == u"Security";
  EXPECT_EQ(links, 3u);
  Screenshot("tree_map_expanded");
}

}  // namespace

namespace {

// The wheel scrolls the list under the pointer; over the list that has the focus it moves the
// focus.
TEST_F(Favorites, TheWheelScrollsTheListUnderThePointer) {
  BootToSetup();
  Press(Key::F3);
  const auto focused = [] {
    return toolkit::GetFocusManager().Query(toolkit::FocusQuery::Focused);
  };
  const String first = u"Overclock Profile";
  const int top = FavoriteRow(first).y;
  const toolkit::CView* before = focused();
  ASSERT_NE(before, nullptr);

  MoveTo({815, 300});
  Wheel(3);
  EXPECT_EQ(focused(), before);
  const std::optional<gfx::IntPoint> scrolled = FindFavoriteRow(first);
  EXPECT_TRUE(!scrolled || scrolled->y < top) << "still at " << top;
  Screenshot("tree_map_wheel");
  Wheel(-3);
  EXPECT_EQ(FavoriteRow(first).y, top);

  MoveTo({380, 300});
  Wheel(1);
  EXPECT_NE(focused(), before);
}

}  // namespace
