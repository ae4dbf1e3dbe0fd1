/*
 * Implements the HII font, database and string protocols over one list of package lists, reached
 * as The().hii. Packages come in through NewPackageList, UpdatePackageList or the test's Add, are
 * split at their headers, copied into the list and announced to the registered notifications.
 * String packages are also parsed into a map per language, and the string protocol reads and
 * changes those maps, not the stored packages. Handles are plain numbers that Find looks up on
 * each call, so an unknown one gives NotFound.
 */
#include "platform/byte_writer.h"
#include "platform/text.h"
#include "tests/firmware/service.h"

namespace fake {
namespace {

using efi::HiiHandle;
using efi::HiiNotifyType;
using efi::HiiPackageHeader;
using efi::HiiPackageType;
using Database = efi::HiiDatabaseProtocol;
using Strings = efi::HiiStringProtocol;

HiiPackageType TypeOf(Bytes package) { return ReadAt<HiiPackageHeader>(package)->Type(); }

bool IsOfType(Bytes package, HiiPackageType type) {
  return type == HiiPackageType::All || TypeOf(package) == type;
}

// The packages start right behind the list header, whose length counts itself: with a 20-byte
// header, a length of 60 leaves 40 bytes. The result is a view into the caller's memory.
Bytes PackagesOf(const efi::HiiPackageListHeader* list) {
  return {reinterpret_cast<const uint8_t*>(list + 1), list->length - sizeof(*list)};
}

// Splits at the length in each header, up to an End package or the end of the data. The pieces are
// views into `data`, so they must not outlive it.
Result<std::vector<Bytes>> SplitPackages(Bytes data) {
  std::vector<Bytes> packages;
  for (ByteReader in{data}; !in.AtEnd();) {
    const auto header = TRY(in.Peek<HiiPackageHeader>());
    if (header.Type() == HiiPackageType::End) break;
    // A length shorter than the header is malformed, and a length of 0 would keep the loop at the
    // same place forever.
    if (header.Length() < sizeof(header)) return Status::InvalidParameter;
    packages.push_back(TRY(in.Take(header.Length())));
  }
  return packages;
}

size_t GlyphWidth(char16_t character) {
  constexpr char16_t kFirstEastAsian = 0x2E80;
  return character >= kFirstEastAsian ? 2 * efi::kGlyphWidth : efi::kGlyphWidth;
}

// Draws into the caller's image at (x, y), clipped to its edges, or allocates one as wide as the
// text and one glyph high when *image is null. All text goes on a single row, without wrapping.
Status StringToImage(efi::HiiFontProtocol*, efi::HiiOutFlags flags, const char16_t* text,
                     const efi::FontDisplayInfo* font, efi::ImageOutput** image, size_t x, size_t y,
                     efi::HiiRowInfo** rows, size_t* row_count, size_t*) {
  TRY(Called("StringToImage"));
  if (HasFlag(flags, efi::HiiOutFlags::DirectToScreen)) return Status::Unsupported;
  const StringView characters{text};
  size_t width = 0;
  for (const char16_t character : characters) width += GlyphWidth(character);
  if (!*image) {
    TRY(PoolOut(AsBytes(efi::ImageOutput{static_cast<uint16_t>(width), efi::kGlyphHeight, {}}),
                image));
    // The pixels are a second pool allocation, hung on the image made just before, so a caller has
    // two blocks to free.
    TRY(PoolOut(ByteVector(width * efi::kGlyphHeight * sizeof(efi::BltPixel)), &(*image)->bitmap));
  }

  // Without font information the text is white, and the members left out are zero, which makes the
  // background black.
  const efi::FontDisplayInfo colors = font ? *font : efi::FontDisplayInfo{{0xFF, 0xFF, 0xFF, 0}};
  const efi::ImageOutput& out = **image;
  for (const char16_t character : characters) {
    for (size_t column = 0; column < GlyphWidth(character) && x < out.width; ++column, ++x) {
      // Column 0 of each glyph stays background, so neighbouring boxes remain apart; a space is
      // background throughout.
      const bool ink = character != u' ' && column > 0;
      for (size_t row = y; row < std::min<size_t>(y + efi::kGlyphHeight, out.height); ++row)
        out.bitmap[row * out.width + x] = ink ? colors.foreground : colors.background;
    }
  }
  if (row_count) *row_count = 1;
  // The end index is inclusive: a text of three characters covers 0 to 2.
  const efi::HiiRowInfo row{0, characters.size() - 1, efi::kGlyphHeight, width, 0};
  return rows ? PoolOut(AsBytes(row), rows) : Status::Success;
}

// Draws a one-character string into a new image. It passes through StringToImage, so an error that
// Called returns for either name ends it.
Status GetGlyph(efi::HiiFontProtocol* self, char16_t character, const efi::FontDisplayInfo* font,
                efi::ImageOutput** image, size_t*) {
  TRY(Called("GetGlyph"));
  if (*image) return Status::InvalidParameter;
  const char16_t text[] = {character, 0};
  return StringToImage(self, {}, text, font, image, 0, 0, nullptr, nullptr, nullptr);
}

}  // namespace

// The protocol structures must outlive this call, hence the static font and the members for the
// other two. Their functions are lambdas without captures, as function pointers require, and so
// they work on The().hii, not on `this`.
void HiiDatabase::Install() {
  static efi::HiiFontProtocol font{.StringToImage = StringToImage, .GetGlyph = GetGlyph};
  Must(InstallProtocol(&font), "install");
  InstallDatabase();
  InstallStrings();
}

void HiiDatabase::InstallDatabase() {
  database_.NewPackageList = [](Database*, const efi::HiiPackageListHeader* list,
                                efi::Handle driver, HiiHandle* handle) {
    TRY(Called("NewPackageList"));
    *handle = TRY(The().hii.NewList(driver, list->guid, PackagesOf(list)));
    return Status::Success;
  };
  database_.RemovePackageList = [](Database*, HiiHandle handle) {
    return The().hii.Remove(handle);
  };
  database_.UpdatePackageList = [](Database*, HiiHandle handle,
                                   const efi::HiiPackageListHeader* list) {
    TRY(Called("UpdatePackageList"));
    return The().hii.Update(handle, PackagesOf(list));
  };
  database_.ListPackageLists = [](Database*, HiiPackageType type, const Guid*, size_t* size,
                                  HiiHandle* out) {
    TRY(Called("ListPackageLists"));
    std::vector<HiiHandle> found;
    for (const List& list : The().hii.lists_) {
      // A list counts once, however many of its packages match. With type All even a list without
      // packages is reported.
      if (type == HiiPackageType::All || std::ranges::any_of(list.packages, [&](Bytes package) {
            return IsOfType(package, type);
          }))
        found.push_back(list.handle);
    }
    return found.empty() ? Status::NotFound : CopyOut(ElementBytes(found), size, out);
  };
  database_.ExportPackageLists = [](Database*, HiiHandle handle, size_t* size, void* buffer) {
    TRY(Called("ExportPackageLists"));
    ByteWriter out;
    for (const List& list : The().hii.lists_) {
      // A null handle exports all lists, one behind the other.
      if (!handle || list.handle == handle) out.WriteBytes(The().hii.Export(list));
    }
    return out.Size() == 0 ? Status::NotFound : CopyOut(out.View(), size, buffer);
  };
  // The registration handed out is the address of the list element. That works because a std::list
  // does not move its elements when others come or go.
  database_.RegisterPackageNotify = [](Database*, HiiPackageType package_type, const Guid*,
                                       efi::HiiDatabaseNotify function, HiiNotifyType type,
                                       efi::Handle* registration) {
    TRY(Called("RegisterPackageNotify"));
    *registration = &The().hii.notifies_.emplace_back(package_type, type, function);
    return Status::Success;
  };
  database_.UnregisterPackageNotify = [](Database*, efi::Handle registration) {
    // Compares addresses without following the caller's pointer, so a registration that is already
    // gone gives NotFound.
    const auto matches = [&](const Notify& notify) { return &notify == registration; };
    return The().hii.notifies_.remove_if(matches) ? Status::Success : Status::NotFound;
  };
  database_.GetPackageListHandle = [](Database*, HiiHandle handle, efi::Handle* driver) {
    TRY(Called("GetPackageListHandle"));
    *driver = TRY(The().hii.Find(handle))->driver;
    return Status::Success;
  };
  Must(InstallProtocol(&database_), "install");
}

void HiiDatabase::InstallStrings() {
  // Takes the number after the highest one used in any language of the list, so that one id means
  // the same string in all of them: if English ends at 7 and French at 5, the new id is 8.
  strings_.NewString = [](Strings*, HiiHandle handle, StringId* id, const char* code,
                          const char16_t*, const char16_t* text, const efi::FontInfo*) {
    TRY(Called("NewString"));
    List& list = *TRY(The().hii.Find(handle));
    *id = StringId(list.LastStringId() + 1);
    if (!list.Find(code)) list.languages.push_back({code});
    // Every language gets an entry, so GetString in another language finds a text, possibly empty,
    // instead of answering InvalidLanguage. The requested language gets its real text afterwards.
    for (Language& language : list.languages)
      language.strings[*id] = The().hii.new_string_in_every_language ? text : u"";
    list.Find(code)->strings[*id] = text;
    return Status::Success;
  };
  // Two kinds of miss are told apart: InvalidLanguage when another language of the list has the
  // id, NotFound when none has.
  strings_.GetString = [](Strings*, const char* code, HiiHandle handle, StringId id, char16_t* text,
                          size_t* size, efi::FontInfo**) {
    TRY(Called("GetString"));
    if (id == StringId{} || !code) return Status::InvalidParameter;
    List& list = *TRY(The().hii.Find(handle));
    const Language* language = list.Find(code);
    const auto has_it = [&](const Language& any) { return any.strings.contains(id); };
    if (language && has_it(*language))
      return CopyOut(TerminatedBytes(language->strings.at(id)), size, text);
    return std::ranges::any_of(list.languages, has_it) ? Status::InvalidLanguage : Status::NotFound;
  };
  strings_.SetString = [](Strings*, HiiHandle handle, StringId id, const char* code,
                          const char16_t* text, const efi::FontInfo*) {
    TRY(Called("SetString"));
    if (id == StringId{} || !code || !text) return Status::InvalidParameter;
    List& list = *TRY(The().hii.Find(handle));
    Language* language = list.Find(code);
    // An id up to the list's highest is accepted even if this language lacks it, which then fills
    // the gap. A new id comes only from NewString.
    if (!language || std::to_underlying(id) > list.LastStringId()) return Status::NotFound;
    language->strings[id] = text;
    return Status::Success;
  };
  // Joins the codes in the order the languages were added, for example "en-US;fr-FR".
  strings_.GetLanguages = [](Strings*, HiiHandle handle, char* out, size_t* size) {
    TRY(Called("GetLanguages"));
    const List& list = *TRY(The().hii.Find(handle));
    std::string codes;
    for (const Language& language : list.languages)
      codes += (codes.empty() ? "" : ";") + language.code;
    return codes.empty() ? Status::NotFound : CopyOut(TerminatedBytes(codes), size, out);
  };
  strings_.GetSecondaryLanguages = [](Strings*, HiiHandle, const char*, char*, size_t*) {
    return Status::NotFound;
  };
  Must(InstallProtocol(&strings_), "install");
}

// Gives a null handle if the packages are refused. NewList appends, so the new list is
// lists_.back(). String 1 is the language's own name; each text then takes the map's size plus
// one, so the first of `english` becomes 2.
HiiHandle HiiDatabase::Add(efi::Handle driver, Bytes packages, const std::vector<String>& english) {
  const HiiHandle handle = NewList(driver, {}, packages).value_or(nullptr);
  if (handle && !english.empty()) {
    auto& strings = lists_.back().languages.emplace_back("en-US").strings;
    strings[StringId{1}] = u"English";
    for (const String& text : english) strings.emplace(StringId(strings.size() + 1), text);
  }
  return handle;
}

Result<HiiHandle> HiiDatabase::NewList(efi::Handle driver, const Guid& guid, Bytes packages) {
  // Only a check, with the result dropped: data that cannot be split fails before a list exists.
  TRY(SplitPackages(packages));
  List& list = lists_.emplace_back(reinterpret_cast<HiiHandle>(++last_handle_), driver, guid);
  TRY(AddPackages(list, packages, HiiNotifyType::NewPack));
  // A driver handle with a device path adds that path as one more package, its length counting the
  // header. It is stored last and is not announced.
  if (const auto path = DevicePath::OfHandle(driver)) {
    const size_t length = sizeof(HiiPackageHeader) + path->View().size();
    const auto header = HiiPackageHeader::Make(HiiPackageType::DevicePath, length);
    list.packages.push_back(ByteWriter{}.Write(header).WriteBytes(path->View()).Take());
  }
  return list.handle;
}

// Removes every type that occurs in the new packages before adding any of them. Doing both in one
// loop would let the second of two form packages delete the first. Types that do not occur are
// kept.
Status HiiDatabase::Update(HiiHandle handle, Bytes packages) {
  List& list = *TRY(Find(handle));
  for (const Bytes package : TRY(SplitPackages(packages))) RemovePackages(list, TypeOf(package));
  return AddPackages(list, packages, HiiNotifyType::AddPack);
}

// The removals are announced while the list is still in lists_, so a notification can still look
// up its handle.
Status HiiDatabase::Remove(HiiHandle handle) {
  RemovePackages(*TRY(Find(handle)), HiiPackageType::All);
  lists_.remove_if([&](const List& list) { return list.handle == handle; });
  return Status::Success;
}

String HiiDatabase::Text(HiiHandle handle, StringId id, std::string_view code) {
  const auto list = Find(handle);
  const Language* language = list ? (*list)->Find(code) : nullptr;
  return language && language->strings.contains(id) ? language->strings.at(id) : u"";
}

Status HiiDatabase::AddPackages(List& list, Bytes packages, HiiNotifyType reason) {
  for (const Bytes package : TRY(SplitPackages(packages))) {
    // Strings are parsed first, so a package that fails to parse is neither stored nor announced.
    if (TypeOf(package) == HiiPackageType::Strings) TRY(list.AddStrings(package));
    // Stores a copy, as the view belongs to the caller, and announces that copy.
    Announce(list, list.packages.emplace_back(ToVector(package)), reason);
  }
  return Status::Success;
}

// Announces all matching packages before erasing them, since the notifications receive a pointer
// into the stored bytes. Removing the string packages also drops the parsed languages, which would
// otherwise survive an update.
void HiiDatabase::RemovePackages(List& list, HiiPackageType type) {
  for (const ByteVector& package : list.packages) {
    if (IsOfType(package, type)) Announce(list, package, HiiNotifyType::RemovePack);
  }
  list.packages.remove_if([&](Bytes package) { return IsOfType(package, type); });
  if (type == HiiPackageType::Strings) list.languages.clear();
}

void HiiDatabase::Announce(const List& list, const ByteVector& package, HiiNotifyType reason) {
  // Walks a copy, so a notification may register or unregister others meanwhile. One unregistered
  // during the round is still called in it.
  for (const Notify& notify : std::list{notifies_}) {
    if (notify.type != reason || notify.package_type != TypeOf(package)) continue;
    // The database goes on whatever a notification answers.
    (void)notify.function(notify.package_type, nullptr,
                          reinterpret_cast<const HiiPackageHeader*>(package.data()), list.handle,
                          reason);
  }
}

// The pointer stays good while other lists are added or removed, until this list itself is
// removed.
Result<HiiDatabase::List*> HiiDatabase::Find(HiiHandle handle) {
  const auto list = std::ranges::find(lists_, handle, &List::handle);
  if (list == lists_.end()) return Status::NotFound;
  return &*list;
}

// Closes the packages with an End package and puts the total length in front: one package of 10
// bytes gives 20 + 10 + 4 = 34.
ByteVector HiiDatabase::Export(const List& list) const {
  ByteWriter body;
  for (const ByteVector& package : list.packages) body.WriteBytes(package);
  body.Write(HiiPackageHeader::Make(HiiPackageType::End, sizeof(HiiPackageHeader)));
  const efi::HiiPackageListHeader header{list.guid,
                                         static_cast<uint32_t>(sizeof(header) + body.Size())};
  return ByteWriter{}.Write(header).WriteBytes(body.View()).Take();
}

// Ignores case, so "en-us" finds "en-US", and gives null if there is none. The pointer goes into a
// vector: adding a language may invalidate it, so NewString searches again after its push_back.
HiiDatabase::Language* HiiDatabase::List::Find(std::string_view code) {
  for (Language& language : languages) {
    if (EqualsIgnoreCase(Widen(language.code), Widen(code))) return &language;
  }
  return nullptr;
}

// The map is sorted by id, so its last key is the highest. Without strings the result is 0, which
// makes the first new id 1.
uint16_t HiiDatabase::List::LastStringId() const {
  uint16_t last = 0;
  for (const Language& language : languages) {
    if (!language.strings.empty())
      last = std::max(last, std::to_underlying(language.strings.rbegin()->first));
  }
  return last;
}

// Reads the language code, then jumps to the string blocks, whose offset counts from the start of
// the package. Ids are implied by position, starting at 1, and skip blocks leave gaps: a string, a
// SkipFew of 3 and another string get the ids 1 and 5.
Status HiiDatabase::List::AddStrings(Bytes package) {
  enum class Block : uint8_t { End = 0x00, Ucs2 = 0x14, SkipMany = 0x21, SkipFew = 0x22 };
  constexpr size_t kBlocksOffsetField = 8;
  constexpr size_t kLanguageField = 46;

  ByteReader in{package};
  TRY(in.Seek(kLanguageField));
  Language& language = languages.emplace_back(std::string{TRY(in.ReadAsciiString())});
  TRY(in.Seek(TRY(ReadAt<uint32_t>(package, kBlocksOffsetField))));
  for (uint16_t id = 1;;) {
    switch (TRY(in.Read<Block>())) {
      case Block::End: return Status::Success;
      case Block::Ucs2: language.strings[StringId{id++}] = TRY(in.ReadUcs2String()); break;
      case Block::SkipMany: id += TRY(in.Read<uint16_t>()); break;
      case Block::SkipFew: id += TRY(in.Read<uint8_t>()); break;
      // An unknown block cannot be passed over, as neither its size nor the number of ids it uses
      // is known here.
      default: return Status::Unsupported;
    }
  }
}

}  // namespace fake
