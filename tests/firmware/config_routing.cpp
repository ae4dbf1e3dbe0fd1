#include "tests/firmware/config_routing.h"

#include "platform/byte_writer.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tests/firmware/service.h"

namespace fake {
namespace {

using Routing = efi::HiiConfigRoutingProtocol;

// The "NAME=value" fields of a configuration string, read in order.
class Fields {
 public:
  explicit Fields(StringView text) : fields_(Split(text, u'&')) {
    if (fields_.back().empty()) fields_.pop_back();
  }

  bool AtEnd() const { return next_ == fields_.size(); }

  Result<StringView> Take(StringView name) {
    if (AtEnd() || !fields_[next_].starts_with(name)) return Status::InvalidParameter;
    return fields_[next_++].substr(name.size());
  }

  Result<size_t> TakeNumber(StringView name) {
    const auto number = ParseUnsigned(TRY(Take(name)), 16);
    if (!number) return Status::InvalidParameter;
    return *number;
  }

  // Returns the path's digits.
  Result<StringView> TakeHeader() {
    TRY(Take(u"GUID="));
    TRY(Take(u"NAME="));
    return Take(u"PATH=");
  }

 private:
  std::vector<StringView> fields_;
  size_t next_ = 0;
};

// In the order written.
Result<ByteVector> FromHex(StringView digits) {
  const String even = (digits.size() % 2 ? u"0" : u"") + String{digits};
  ByteVector bytes;
  for (size_t i = 0; i < even.size(); i += 2) {
    const auto byte = ParseUnsigned(even.substr(i, 2), 16);
    if (!byte) return Status::InvalidParameter;
    bytes.push_back(static_cast<uint8_t>(*byte));
  }
  return bytes;
}

Result<efi::HiiConfigAccessProtocol*> OwnerOf(StringView configuration) {
  const DevicePath path =
      TRY(DevicePath::From(TRY(FromHex(TRY(Fields{configuration}.TakeHeader())))));
  const LocatedDevice device = TRY(LocateDevicePath(efi::HiiConfigAccessProtocol::kGuid, path));
  return HandleProtocol<efi::HiiConfigAccessProtocol>(device.handle);
}

Status ExtractConfig(Routing*, const char16_t* request, const char16_t** progress,
                     char16_t** results) {
  *progress = request;
  TRY(Called("ExtractConfig"));
  auto* owner = TRY(OwnerOf(request));
  return owner->ExtractConfig(owner, request, progress, results);
}

Status RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
  *progress = configuration;
  TRY(Called("RouteConfig"));
  auto* owner = TRY(OwnerOf(configuration));
  return owner->RouteConfig(owner, configuration, progress);
}

Status BlockToConfig(Routing*, const char16_t* request, const uint8_t* block, size_t size,
                     char16_t** configuration, const char16_t** progress) {
  *progress = request;
  TRY(Called("BlockToConfig"));
  Fields fields{request};
  const StringView path = TRY(fields.TakeHeader());
  String text{request, path.data() + path.size()};
  while (!fields.AtEnd()) {
    const size_t offset = TRY(fields.TakeNumber(u"OFFSET="));
    const size_t width = TRY(fields.TakeNumber(u"WIDTH="));
    const auto value = Slice({block, size}, offset, width);
    if (!value) return Status::DeviceError;
    text += Format(u"&OFFSET=%x&WIDTH=%x&VALUE=", offset, width);
    for (size_t i = width; i-- > 0;) text += Format(u"%02x", (*value)[i]);
  }
  *progress = request + StringView{request}.size();
  return PoolOut(TerminatedBytes(text), configuration);
}

Status ConfigToBlock(Routing*, const char16_t* configuration, uint8_t* block, size_t* size,
                     const char16_t** progress) {
  *progress = configuration;
  TRY(Called("ConfigToBlock"));
  Fields fields{configuration};
  TRY(fields.TakeHeader());
  size_t end = 0;
  while (!fields.AtEnd()) {
    const size_t offset = TRY(fields.TakeNumber(u"OFFSET="));
    const size_t width = TRY(fields.TakeNumber(u"WIDTH="));
    ByteVector value = TRY(FromHex(TRY(fields.Take(u"VALUE="))));
    std::ranges::reverse(value);
    value.resize(width);
    end = std::max(end, offset + width);
    // What does not fit is told by the size below.
    if (block) (void)WriteBytesAt({block, *size}, offset, value);
  }
  *progress = configuration + StringView{configuration}.size();
  // On success the size becomes the index of the last byte written.
  const bool fits = block && end <= *size;
  *size = fits ? end - 1 : end;
  return fits ? Status::Success : Status::BufferTooSmall;
}

}  // namespace

void InstallConfigRouting() {
  static Routing routing{ExtractConfig, nullptr,       RouteConfig,
                         BlockToConfig, ConfigToBlock, nullptr};
  Must(InstallProtocol(&routing), "install");
}

}  // namespace fake
