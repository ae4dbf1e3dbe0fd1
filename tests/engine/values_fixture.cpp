#include "tests/engine/values_fixture.h"

#include <algorithm>

#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/text.h"

namespace test {

using namespace engine;

ValuesTest::ValuesTest() {
  RegisterEngineStrings();
  LanguageList() = {{.code = "en-US"}, {.code = "zh-Hans"}, {.code = "fr-FR"}};
  UseBoardSetupData();
  Store(variable::kLanguage, ByteWriter{}.WriteAsciiString("en-US").Take());
}

Ifr ValuesTest::Begin(const Guid& form_set) {
  Ifr forms;
  forms.FormSet(form_set)
      .VarStore(kBuffer, form_set, "Config", kStoreSize)
      .EfiVarStore(kEfi, form_set, "Options", kStoreSize)
      .NameValueStore(kNameValue, form_set);
  for (const auto [id, index] : {std::pair{kPasswords, variable::kEngine},
                                 {kDrives, variable::kDriveSecurity},
                                 {kBootOrder, variable::kBootOrder},
                                 {kLanguage, variable::kLanguage}}) {
    const VariableRecord& record = *GetVariableRecord(index);
    forms.EfiVarStore(id, record.guid, Narrow(record.name), record.size, record.attributes);
  }
  return std::move(forms.Form(1));
}

ConfigDriver& ValuesTest::Publish(Ifr& forms, const std::vector<String>& strings) {
  const ByteVector package = forms.End(2).Package();
  ConfigDriver& driver = drivers_.emplace_back(package, strings, drivers_.size() + 1);
  driver.buffer.resize(kStoreSize);
  EXPECT_EQ(AddFormSet(package, driver.hii_handle), Status::Success);
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  return driver;
}

void ValuesTest::RecordMessageBoxes() {
  static PostManagerProtocol post_manager{.PostMessageBox = [](const char16_t* title,
                                                               const char16_t* message,
                                                               MessageBoxType, uint8_t* button) {
    boxes.push_back({title, message});
    *button = kAnswerCancel;
    return Status::Success;
  }};
  EXPECT_EQ(InstallProtocol(&post_manager), Status::Success);
}

void ValuesTest::NameDevicesBySlot() {
  static efi::DevicePathToTextProtocol converter{
      .ConvertDevicePathToText = [](const efi::DevicePathProtocol* raw, bool, bool) {
        const DevicePath path = DevicePath::FromRaw(raw);
        const String text = Format(u"Device%d", path.Nodes().at(0).As<efi::PciNode>()->device);
        return CopyToPool(StringView{text}).release();
      }};
  EXPECT_EQ(InstallProtocol(&converter), Status::Success);
}

void ValuesTest::AddBootOption(uint16_t number, uint32_t attributes) {
  upcalls.boot_options.push_back({.option_number = number, .attributes = attributes});
  EXPECT_EQ(SetVariable(Format(u"Boot%04X", number), efi::kGlobalVariableGuid, kVariableStored,
                        ByteWriter{}.Write(attributes).Write(number).View()),
            Status::Success);
}

ByteVector ValuesTest::Words(std::initializer_list<uint16_t> words) {
  return ToVector(ElementBytes(std::span{words}));
}

ByteVector ValuesTest::Stored(VariableIndex index) {
  const VariableRecord& record = *GetVariableRecord(index);
  return GetVariable(record.name, record.guid).value_or({});
}

void ValuesTest::Store(VariableIndex index, const ByteVector& value) {
  const VariableRecord& record = *GetVariableRecord(index);
  ASSERT_EQ(SetVariable(record.name, record.guid, record.attributes, value), Status::Success);
}

uint64_t ValuesTest::Value(ifr::QuestionId id) {
  return LoadUnsigned(ReadCachedValue(GetValuePlace(Control(id))));
}

void ValuesTest::Edit(ifr::QuestionId id, uint64_t value) {
  const ValuePlace place = GetValuePlace(Control(id));
  ByteVector bytes(place.size);
  StoreUnsigned(bytes, value);
  ASSERT_EQ(WriteVariableValue(place.variable, place.offset, bytes), Status::Success);
}

size_t ValuesTest::TimesSignalled(const Guid& guid) const {
  return std::ranges::count(firmware.handles.install_log, guid);
}

}  // namespace test
