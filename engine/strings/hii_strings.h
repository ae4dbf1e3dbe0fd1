// Texts in HII package lists: fetching them with the language fallbacks, and setting them.
#pragma once

#include <string_view>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

// What the setters answer when nothing was set.
inline constexpr StringId kNoString{0xFFFF};
// Given to a setter, asks for a new id.
inline constexpr StringId kNewString{0};

// The package list of the engine's own strings; null when it could not be registered.
efi::HiiHandle& EngineHiiHandle();

// The string in the first language that has it: the given one (without one, the current), the
// platform's, "en-US", then the others of the package list.
Result<String> ReadHiiString(efi::HiiHandle handle, StringId id, std::string_view language = {});

// The same, with an empty text for a missing string.
String GetHiiString(efi::HiiHandle handle, StringId id, std::string_view language = {});
// One of the engine's own.
String GetHiiString(StringId id);

// As ReadHiiString, for "PlatformLang" as it is stored at this moment.
Result<String> GetHiiStringBestLanguage(efi::HiiHandle handle, StringId id);

// Sets the string in the package list's best match for the language. Answers its id.
StringId SetHiiString(efi::HiiHandle handle, StringId id, std::string_view language,
                      StringView text);

// Sets the text under one id in every language of the language list. Answers that id.
StringId SetStringAllLanguages(efi::HiiHandle handle, StringId id, StringView text);

// Copies a string into another package list under one id (kNewString asks for a new one): in each
// language of that list, the string's text in the same language, so that what shows the copy
// follows a change of language. Answers the id, kNoString when nothing was set.
StringId CopyStringInEachLanguage(efi::HiiHandle from, StringId from_id, efi::HiiHandle to,
                                  StringId to_id);

// A new string with the text in every language of the package list.
StringId AddStringInAllLanguages(efi::HiiHandle handle, StringView text);

}  // namespace engine
