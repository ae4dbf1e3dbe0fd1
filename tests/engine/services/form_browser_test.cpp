#include "engine/services/form_browser.h"

#include "engine/questions/driver_call.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "platform/protocol.h"
#include "resources/string_id.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using test::Control;

class FormBrowserTest : public test::ValuesTest {
 protected:
  Status SendForm(std::vector<efi::HiiHandle> handles) {
    return browser.SendForm(&browser, handles.data(), handles.size(), &kFormSet, 0, nullptr,
                            nullptr);
  }
  Status Put(String results, const Guid* guid = nullptr, const char16_t* name = nullptr) {
    size_t size = 0;
    return browser.BrowserCallback(&browser, &size, results.data(), false, guid, name);
  }

  efi::FormBrowser2Protocol& browser = FormBrowser();
  // clang-format off
  test::ConfigDriver& driver = Publish(Begin()
      .Numeric({1, kBuffer, 0}).End()
      .Numeric({2, kEfi, 0}).End()
      .Numeric({3, kNameValue, 2}).End(), {u"Speed"});
  // clang-format on
};

TEST_F(FormBrowserTest, SendFormRunsSetupOverTheHandlesWithForms) {
  RecordMessageBoxes();
  EXPECT_EQ(SendForm({}), Status::InvalidParameter);
  EXPECT_EQ(SendForm({EngineHiiHandle()}), Status::NotFound);

  State().enter_setup = true;
  upcalls.on_setup = [&] {
    EXPECT_EQ(State().send_form_handles, std::vector{driver.hii_handle});
    EXPECT_EQ(State().send_form_guid, kFormSet);
    State().enter_setup = false;
    const ScopedValue running{State().setup_active, true};
    EXPECT_EQ(SendForm({driver.hii_handle}), Status::Unsupported);
    return Status::Timeout;
  };
  EXPECT_EQ(SendForm({EngineHiiHandle(), driver.hii_handle}), Status::Timeout);
  EXPECT_EQ(boxes,
            (std::vector<Box>{{u"SendForm Unsupported",
                               u"SendForm Not suppored Nestedly or from Valid Setup Context!"}}));
  EXPECT_TRUE(State().enter_setup);
  EXPECT_TRUE(State().send_form_handles.empty());
  EXPECT_EQ(upcalls.key_check_stops, 1);
}

TEST_F(FormBrowserTest, RefusesANestedSendFormInTheSetupLanguage) {
  RecordMessageBoxes();
  LanguageState() = "fr-FR";
  const ScopedValue running{State().setup_active, true};
  EXPECT_EQ(SendForm({driver.hii_handle}), Status::Unsupported);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, u"SendForm non pris en charge");
  EXPECT_TRUE(boxes[0].message.starts_with(u"SendForm n'est pas pris en charge"));
}

TEST_F(FormBrowserTest, DriverReadsItsEditData) {
  Edit(1, 0xAB);
  size_t size = 0;
  EXPECT_EQ(browser.BrowserCallback(&browser, &size, nullptr, true, &kFormSet, u"Config"),
            Status::Unsupported);

  const DriverCallScope call;
  ASSERT_EQ(browser.BrowserCallback(&browser, &size, nullptr, true, &kFormSet, u"Config"),
            Status::BufferTooSmall);
  std::vector<char16_t> results(size / sizeof(char16_t));
  ASSERT_EQ(browser.BrowserCallback(&browser, &size, results.data(), true, &kFormSet, u"Config"),
            Status::Success);
  EXPECT_EQ(results.data(), u"OFFSET=0&WIDTH=10&VALUE=" + String(30, u'0') + u"AB");
}

TEST_F(FormBrowserTest, DriverStoresBlocksInsideItsVarStore) {
  const VariableIndex index = Control(1).variable;
  const DriverCallScope call{CallContext{driver.hii_handle, index}};
  Edit(1, 1);
  ASSERT_EQ(Put(u"OFFSET=2&WIDTH=2&VALUE=0403&OFFSET=f&WIDTH=1&VALUE=9"), Status::Success);
  const ByteVector expected{1, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  EXPECT_EQ(CopyCachedVariable(index), expected);

  for (const char16_t* bad :
       {u"OFFSET=0&WIDTH=1&VALUE=7&OFFSET=f&WIDTH=2&VALUE=0", u"OFFSET=0&WIDTH=z&VALUE=7",
        u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=0", u"VALUE=7", u""})
    EXPECT_EQ(Put(bad), Status::InvalidParameter);
  EXPECT_EQ(CopyCachedVariable(index), expected);
}

TEST_F(FormBrowserTest, OnlyCachedBufferStoresAreServed) {
  const String block = u"OFFSET=0&WIDTH=1&VALUE=7";
  const auto put_in_context = [&](VariableIndex index) {
    const DriverCallScope call{CallContext{driver.hii_handle, index}};
    return Put(block);
  };
  EXPECT_EQ(put_in_context(Control(2).variable), Status::InvalidParameter);
  EXPECT_EQ(put_in_context(Control(3).variable), Status::Unsupported);
  EXPECT_EQ(put_in_context(1000), Status::NotFound);

  // Two instances of one driver: the one being called gets its own store.
  Publish(Begin().Numeric({4, kBuffer, 0}).End());
  const DriverCallScope call{CallContext{driver.hii_handle}};
  EXPECT_EQ(Put(block, &kFormSet, u"config"), Status::NotFound);
  EXPECT_EQ(Put(block, &kFormSet, u"Options"), Status::NotFound);
  EXPECT_EQ(Put(block, &kFormSet, u"Config"), Status::Success);
  EXPECT_EQ(std::tuple(Value(1), Value(4)), std::tuple(7, 0));
  VariableCache()[Control(1).variable].clear();
  EXPECT_EQ(Put(block, &kFormSet, u"Config"), Status::NotFound);
}

TEST_F(FormBrowserTest, VersionLinesAreFilledInEveryLanguageOnce) {
  FormatVersionStrings();
  FormatVersionStrings();
  for (const char* language : {"en-US", "fr-FR"}) {
    const auto text = [&](StringId id) {
      return firmware.hii.Text(EngineHiiHandle(), id, language);
    };
    EXPECT_TRUE(text(StringId::VersionLine).contains(u"1.04.0100")) << language;
    EXPECT_TRUE(text(StringId::SetupTitle).contains(u"2018")) << language;
  }
}

}  // namespace
}  // namespace engine
