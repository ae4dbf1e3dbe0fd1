// The board's variables, one driver's forms and a built cache, on the fake firmware.
#pragma once

#include <deque>

#include "engine/forms/model.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "platform/variable.h"
#include "tests/doubles/engine_upcalls.h"
#include "tests/firmware/firmware.h"
#include "tests/support/config_driver.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/ifr_builder.h"

namespace test {

class ValuesTest : public testing::Test {
 protected:
  static constexpr Guid kFormSet{"5C1D7A90-3E42-4B6F-8D17-A2F09C64E3B1"};
  static constexpr Guid kOtherFormSet{"9B7E2C14-60AD-4F35-B8C2-4D1E73A5F096"};
  static constexpr ifr::QuestionFlags kInteractive = ifr::QuestionFlags::Interactive;
  // The varstores that Begin declares.
  static constexpr ifr::VarStoreId kBuffer = 1;  // "Config", 16 bytes that the driver keeps.
  static constexpr ifr::VarStoreId kEfi = 2;     // "Options", a UEFI variable of 16 bytes.
  static constexpr ifr::VarStoreId kNameValue = 3;
  static constexpr ifr::VarStoreId kPasswords = 4;  // The engine's own variable.
  static constexpr ifr::VarStoreId kDrives = 5;
  static constexpr ifr::VarStoreId kBootOrder = 6;
  static constexpr ifr::VarStoreId kLanguage = 7;
  static constexpr size_t kStoreSize = 16;

  struct Box {
    String title;
    String message;
    bool operator==(const Box&) const = default;
  };

  ValuesTest();

  // A form set with those varstores, open at its first form.
  static Ifr Begin(const Guid& form_set = kFormSet);
  // Closes the form and the form set, has a new driver publish them, and builds the cache.
  ConfigDriver& Publish(Ifr& forms, const std::vector<String>& strings = {});
  // Installs a post manager whose message boxes end up in `boxes`.
  static void RecordMessageBoxes();
  // Installs a converter that spells the path of the n-th driver "Device<n>".
  static void NameDevicesBySlot();
  // A boot option in the list and in NVRAM.
  void AddBootOption(uint16_t number, uint32_t attributes);

  static ByteVector Words(std::initializer_list<uint16_t> words);
  static ByteVector Stored(engine::VariableIndex index);
  static void Store(engine::VariableIndex index, const ByteVector& value);
  // The cached value of a question, and an edit of it.
  static uint64_t Value(ifr::QuestionId id);
  static void Edit(ifr::QuestionId id, uint64_t value);
  size_t TimesSignalled(const Guid& guid) const;

  fake::Firmware& firmware = fake::Firmware::Get();
  EngineUpcallState& upcalls = EngineUpcalls();
  static inline std::vector<Box> boxes;

 private:
  std::deque<ConfigDriver> drivers_;
};

}  // namespace test
