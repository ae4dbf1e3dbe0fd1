#include "engine/strings/languages.h"

#include <algorithm>

#include "engine/strings/hii_protocols.h"
#include "platform/variable.h"

namespace engine {
namespace {

// Holds the list of nearly every package, which spares the call that asks for the size.
constexpr size_t kUsualLanguageListSize = 128;

// Whether both agree up to some "-" of the candidate.
bool SharesLeadingSubtag(std::string_view candidate, std::string_view language) {
  const size_t dash = candidate.find('-');
  return dash != std::string_view::npos &&
         language.substr(0, language.find('-')) == candidate.substr(0, dash);
}

std::string_view MatchLanguage(const std::vector<std::string_view>& supported,
                               std::string_view candidate) {
  std::string_view related;
  if (candidate.empty()) return related;
  for (const std::string_view language : supported) {
    if (language.starts_with(candidate)) return language;
    if (SharesLeadingSubtag(candidate, language)) related = language;
  }
  return related;
}

}  // namespace

std::vector<Language>& LanguageList() {
  // The platform's languages, made on first use and reached only through this function.
  static std::vector<Language> languages;
  return languages;
}

std::string& LanguageState() {
  // The current language, made on first use and reached only through this function.
  static std::string language;
  return language;
}

std::string ReadPlatformLanguage() {
  const auto stored = GetVariable(u"PlatformLang", efi::kGlobalVariableGuid);
  return stored ? std::string{AsciiField(*stored)} : std::string{};
}

std::string GetPlatformLanguage(bool force) {
  std::string& language = LanguageState();
  if (force || language.empty()) language = ReadPlatformLanguage();
  return language.empty() ? std::string{kDefaultLanguage} : language;
}

std::vector<std::string_view> SplitLanguages(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const size_t length = std::min(list.find(';'), list.size());
    if (length > 0) codes.push_back(list.substr(0, length));
    list.remove_prefix(std::min(length + 1, list.size()));
  }
  return codes;
}

std::string GetHiiLanguages(efi::HiiHandle handle) {
  const auto hii = LocateHiiProtocols();
  if (!hii) return {};
  std::string list(kUsualLanguageListSize, '\0');
  size_t size = list.size();
  Status status = hii->string->GetLanguages(hii->string, handle, list.data(), &size);
  if (status == Status::BufferTooSmall) {
    list.assign(size, '\0');
    status = hii->string->GetLanguages(hii->string, handle, list.data(), &size);
  }
  if (Failed(status)) return {};
  list.resize(std::min(list.find('\0'), list.size()));
  return list;
}

std::string_view ChooseBestLanguage(std::string_view supported,
                                    std::initializer_list<std::string_view> candidates) {
  const auto languages = SplitLanguages(supported);
  for (const std::string_view candidate : candidates) {
    const std::string_view language = MatchLanguage(languages, candidate);
    if (!language.empty()) return language;
  }
  return {};
}

}  // namespace engine
