#include "tests/post/post_fixture.h"

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "post/text/screen_buffer.h"
#include "tests/support/forms_model.h"

namespace post::test {

PostTest::PostTest() {
  ::test::RegisterEngineStrings();
  engine::LanguageList() = {{.code = "en-US"}};
  ::test::UseBoardSetupData();
  EXPECT_EQ(engine::BuildVariableCache(), Status::Success);
  AllocateScreenBuffers();  // As the driver's entry does.
}

ByteVector PostTest::LoadOption(uint32_t attributes, StringView description, const DevicePath& path,
                                Bytes optional_data) {
  return ByteWriter{}
      .Write(attributes)
      .Write(static_cast<uint16_t>(path.View().size()))
      .WriteUcs2String(description)
      .WriteBytes(path.View())
      .WriteBytes(optional_data)
      .Take();
}

void PostTest::StoreOption(StringView name, Bytes value, const Guid& vendor) {
  ASSERT_EQ(SetVariable(name, vendor, kVariableStored, value), Status::Success);
}

void PostTest::StoreBootOption(uint16_t number, uint32_t attributes, StringView description) {
  StoreOption(Format(u"Boot%04X", number), LoadOption(attributes, description, PathOf(number)));
}

DevicePath PostTest::PathOf(uint16_t number) {
  return DevicePath{}.Append(efi::PciNode{0, static_cast<uint8_t>(number)});
}

ByteVector PostTest::Words(std::initializer_list<uint16_t> words) {
  return ToVector(ElementBytes(std::span{words.begin(), words.size()}));
}

std::vector<uint16_t> PostTest::StoredWords(StringView name, const Guid& vendor) {
  return ReadArray<uint16_t>(GetVariable(name, vendor).value_or({}));
}

}  // namespace post::test
