// The platform's languages and the choice among a package list's. Codes are RFC 4646 tags.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/strings/hii_strings.h"
#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

inline constexpr std::string_view kDefaultLanguage = "en-US";

struct Language {
  std::string code;
  String name;                   // in the language itself
  StringId name_id = kNoString;  // that name in the engine's package list, once it is needed
};

// The languages that setup offers. The post flow fills it.
std::vector<Language>& LanguageList();

// The language in which strings are fetched: "PlatformLang" as it was first read. Clear it to have
// the variable read again.
std::string& LanguageState();

// "PlatformLang" as it is stored now; empty without it.
std::string ReadPlatformLanguage();

// LanguageState, read first when it is empty or `force` is set; "en-US" without the variable.
std::string GetPlatformLanguage(bool force = false);

// The codes of a ";"-separated list, without the empty ones.
std::vector<std::string_view> SplitLanguages(std::string_view list);

// The languages of the package list, separated by ";"; empty when it has none.
std::string GetHiiLanguages(efi::HiiHandle handle);

// The language of `supported` for the first candidate that matches any: wholly if possible, else
// by its leading subtags. Empty when none does.
std::string_view ChooseBestLanguage(std::string_view supported,
                                    std::initializer_list<std::string_view> candidates);

}  // namespace engine
