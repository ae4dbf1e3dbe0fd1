#pragma once

#include <list>
#include <map>

#include "platform/efi/hii.h"

namespace fake {

// HII Database, String and Font. Strings are kept apart from the packages, so an export shows them
// as they were registered. Every glyph is a filled box, twice as wide for East Asian scripts.
class HiiDatabase {
 public:
  void Install();

  // Registers packages, each with its header, as a list. `english` become strings 2, 3 and so on.
  efi::HiiHandle Add(efi::Handle driver, Bytes packages, const std::vector<String>& english = {});

  // Replaces the packages of the same types, as a driver does to change its forms.
  Status Update(efi::HiiHandle handle, Bytes packages);
  Status Remove(efi::HiiHandle handle);

  // Empty when there is no such string.
  String Text(efi::HiiHandle handle, StringId id, std::string_view language = "en-US");

  size_t ListCount() const { return lists_.size(); }

  // As some databases do, NewString gives the new string its text in every language of the list,
  // not only an empty one.
  bool new_string_in_every_language = false;
  size_t NotifyCount() const { return notifies_.size(); }

 private:
  struct Language {
    std::string code;
    std::map<StringId, String> strings;
  };

  struct List {
    efi::HiiHandle handle;
    efi::Handle driver;
    Guid guid;
    std::list<ByteVector> packages;
    std::vector<Language> languages;

    Language* Find(std::string_view code);
    uint16_t LastStringId() const;
    Status AddStrings(Bytes package);
  };

  struct Notify {
    efi::HiiPackageType package_type;
    efi::HiiNotifyType type;
    efi::HiiDatabaseNotify function;
  };

  void InstallDatabase();
  void InstallStrings();
  Result<efi::HiiHandle> NewList(efi::Handle driver, const Guid& guid, Bytes packages);
  Status AddPackages(List& list, Bytes packages, efi::HiiNotifyType reason);
  void RemovePackages(List& list, efi::HiiPackageType type);
  void Announce(const List& list, const ByteVector& package, efi::HiiNotifyType reason);
  Result<List*> Find(efi::HiiHandle handle);
  ByteVector Export(const List& list) const;

  std::list<List> lists_;
  std::list<Notify> notifies_;
  uintptr_t last_handle_ = 0x20000;
  efi::HiiDatabaseProtocol database_{};
  efi::HiiStringProtocol strings_{};
};

}  // namespace fake
