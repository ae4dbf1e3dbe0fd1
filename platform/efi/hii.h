// The Human Interface Infrastructure: package lists, strings, fonts, configuration and the browser.
#pragma once

#include "platform/efi/graphics.h"

// A string of some package list. The driver's own have names, in "resources/string_id.h".
enum class StringId : uint16_t;

namespace efi {

using HiiHandle = void*;

struct [[gnu::packed]] HiiPackageListHeader {
  // The protocol under which an image's own package list stands on its handle.
  static constexpr Guid kGuid{"6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"};

  Guid guid;
  uint32_t length;
};
static_assert(sizeof(HiiPackageListHeader) == 20);

enum class HiiPackageType : uint8_t {
  All = 0x00,
  Guid = 0x01,
  Forms = 0x02,
  Strings = 0x04,
  Fonts = 0x05,
  Images = 0x06,
  SimpleFonts = 0x07,
  DevicePath = 0x08,
  End = 0xDF,
};

struct [[gnu::packed]] HiiPackageHeader {
  static constexpr HiiPackageHeader Make(HiiPackageType type, size_t length) {
    return {static_cast<uint32_t>(length | std::to_underlying(type) << 24)};
  }

  // With this header.
  constexpr uint32_t Length() const { return length_and_type & 0xFFFFFF; }
  constexpr HiiPackageType Type() const {
    return HiiPackageType{static_cast<uint8_t>(length_and_type >> 24)};
  }

  uint32_t length_and_type;
};

enum class HiiNotifyType : size_t { NewPack = 1, RemovePack = 2, ExportPack = 4, AddPack = 8 };

using HiiDatabaseNotify = Status (*)(HiiPackageType, const Guid* package_guid,
                                     const HiiPackageHeader* package, HiiHandle, HiiNotifyType);

struct HiiDatabaseProtocol {
  static constexpr Guid kGuid{"EF9FC172-A1B2-4693-B327-6D32FC416042"};

  Status (*NewPackageList)(HiiDatabaseProtocol*, const HiiPackageListHeader*, Handle driver,
                           HiiHandle*);
  Status (*RemovePackageList)(HiiDatabaseProtocol*, HiiHandle);
  Status (*UpdatePackageList)(HiiDatabaseProtocol*, HiiHandle, const HiiPackageListHeader*);
  Status (*ListPackageLists)(HiiDatabaseProtocol*, HiiPackageType, const Guid* package_guid,
                             size_t* size, HiiHandle* handles);
  Status (*ExportPackageLists)(HiiDatabaseProtocol*, HiiHandle, size_t* size, void* buffer);
  Status (*RegisterPackageNotify)(HiiDatabaseProtocol*, HiiPackageType, const Guid* package_guid,
                                  HiiDatabaseNotify, HiiNotifyType, Handle* registration);
  Status (*UnregisterPackageNotify)(HiiDatabaseProtocol*, Handle registration);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  Status (*GetPackageListHandle)(HiiDatabaseProtocol*, HiiHandle, Handle* driver);
};
static_assert(sizeof(HiiDatabaseProtocol) == 88);

struct FontInfo {
  uint32_t style;
  uint16_t size;
  char16_t name[1];
};

struct HiiStringProtocol {
  static constexpr Guid kGuid{"0FD96974-23AA-4CDC-B9CB-98D17750322A"};

  Status (*NewString)(HiiStringProtocol*, HiiHandle, StringId*, const char* language,
                      const char16_t* language_name, const char16_t* text, const FontInfo*);
  Status (*GetString)(HiiStringProtocol*, const char* language, HiiHandle, StringId, char16_t* text,
                      size_t* size, FontInfo**);
  Status (*SetString)(HiiStringProtocol*, HiiHandle, StringId, const char* language,
                      const char16_t* text, const FontInfo*);
  Status (*GetLanguages)(HiiStringProtocol*, HiiHandle, char* languages, size_t* size);
  Status (*GetSecondaryLanguages)(HiiStringProtocol*, HiiHandle, const char* primary,
                                  char* languages, size_t* size);
};

inline constexpr uint32_t kGlyphWidth = 8;
inline constexpr uint32_t kGlyphHeight = 19;

struct FontDisplayInfo {
  BltPixel foreground;
  BltPixel background;
  uint32_t mask;
  FontInfo font;
};
static_assert(sizeof(FontDisplayInfo) == 20);

struct ImageOutput {
  uint16_t width;
  uint16_t height;
  union {
    BltPixel* bitmap;
    GraphicsOutputProtocol* screen;
  };
};
static_assert(sizeof(ImageOutput) == 16);

enum class HiiOutFlags : uint32_t {
  None = 0,
  Clip = 0x01,
  Wrap = 0x02,
  ClipCleanY = 0x04,
  ClipCleanX = 0x08,
  Transparent = 0x10,
  IgnoreIfNoGlyph = 0x20,
  IgnoreLineBreak = 0x40,
  DirectToScreen = 0x80,
};
DEFINE_FLAG_OPERATORS(HiiOutFlags);

struct HiiRowInfo {
  size_t start_index;
  size_t end_index;
  size_t line_height;
  size_t line_width;
  size_t baseline_offset;
};

struct HiiFontProtocol {
  static constexpr Guid kGuid{"E9CA4775-8657-47FC-97E7-7ED65A084324"};

  Status (*StringToImage)(HiiFontProtocol*, HiiOutFlags, const char16_t* text,
                          const FontDisplayInfo*, ImageOutput** image, size_t x, size_t y,
                          HiiRowInfo** rows, size_t* row_count, size_t* columns);
  void* StringIdToImage;
  // The caller frees the image and its bitmap.
  Status (*GetGlyph)(HiiFontProtocol*, char16_t character, const FontDisplayInfo*,
                     ImageOutput** image, size_t* baseline);
  void* GetFontInfo;
};

struct HiiConfigRoutingProtocol {
  static constexpr Guid kGuid{"587E72D7-CC50-4F79-8209-CA291FC1A10F"};

  Status (*ExtractConfig)(HiiConfigRoutingProtocol*, const char16_t* request,
                          const char16_t** progress, char16_t** results);
  void* ExportConfig;
  Status (*RouteConfig)(HiiConfigRoutingProtocol*, const char16_t* configuration,
                        const char16_t** progress);
  Status (*BlockToConfig)(HiiConfigRoutingProtocol*, const char16_t* request, const uint8_t* block,
                          size_t size, char16_t** configuration, const char16_t** progress);
  Status (*ConfigToBlock)(HiiConfigRoutingProtocol*, const char16_t* configuration, uint8_t* block,
                          size_t* size, const char16_t** progress);
  void* GetAltConfig;
};

enum class BrowserAction : size_t {
  Changing,
  Changed,
  Retrieve,
  FormOpen,
  FormClose,
  Submitted,
  DefaultStandard = 0x1000,
  DefaultManufacturing,
};

enum class BrowserActionRequest : size_t {
  None,
  Reset,
  Submit,
  Exit,
  FormSubmitExit,
  FormDiscardExit,
  FormApply,
  FormDiscard,
};

struct HiiConfigAccessProtocol {
  static constexpr Guid kGuid{"330D4706-F2A0-4E4F-A369-B66FA8D54385"};

  Status (*ExtractConfig)(HiiConfigAccessProtocol*, const char16_t* request,
                          const char16_t** progress, char16_t** results);
  Status (*RouteConfig)(HiiConfigAccessProtocol*, const char16_t* configuration,
                        const char16_t** progress);
  // `value` is of the IFR value type `type`.
  Status (*Callback)(HiiConfigAccessProtocol*, BrowserAction, uint16_t question_id, uint8_t type,
                     void* value, BrowserActionRequest*);
};

struct FormBrowser2Protocol {
  static constexpr Guid kGuid{"B9D4C360-BCFB-4F9B-9298-53C136982258"};

  Status (*SendForm)(FormBrowser2Protocol*, const HiiHandle* handles, size_t count,
                     const Guid* form_set, uint16_t form_id, const void* screen_dimensions,
                     BrowserActionRequest*);
  Status (*BrowserCallback)(FormBrowser2Protocol*, size_t* size, char16_t* data, bool retrieve,
                            const Guid* variable_guid, const char16_t* variable_name);
};

}  // namespace efi
