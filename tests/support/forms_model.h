// A forms model for tests that do not start the driver.
#pragma once

#include <cstdint>

#include "engine/forms/model.h"

namespace test {

// Stands for a package list where no HII database is involved.
inline efi::HiiHandle FakeHiiHandle(uintptr_t number = 1) {
  return reinterpret_cast<efi::HiiHandle>(number * 0x1000);
}

// Registers the driver's string package on the fake firmware, as the driver's entry does.
void RegisterEngineStrings();

// Loads the board's prebuilt model: its variables, special records and unbound pages.
void UseBoardSetupData();

// Parses a forms package into the model as that of `handle`; UseBoardSetupData runs first when
// there is no model yet. The variable cache is left alone. Only name/value stores and string
// defaults need the handle to be a real one.
Status AddFormSet(ByteVector package, efi::HiiHandle handle = FakeHiiHandle());

// The first published control with that question id. Ends the test when there is none.
engine::ControlRecord& Control(ifr::QuestionId id);

}  // namespace test
