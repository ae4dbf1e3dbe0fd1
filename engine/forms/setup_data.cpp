#include "engine/forms/setup_data.h"

#include "engine/forms/setup_data_format.h"
#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/efi/loaded_image.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace engine {
namespace {

namespace format = setup_data;

// Pages may share control records. This bounds what a small blob can be made to unfold into.
constexpr size_t kMaxControlSharing = 4;

SetupData& Prebuilt() {
  // The prebuilt model, loaded once, made on first use and reached only through this function.
  static SetupData data;
  return data;
}

// The boot needs only the current model, and a copy of it costs half as much as its parse: the
// prebuilt one, which setup binds and takes back, is parsed again from its source when asked for.
struct PendingParse {
  StringId setup_title{};
  StringId version_line{};
  bool pending = false;
} pending_parse;

Result<Bytes> From(Bytes data, size_t offset) {
  ByteReader in{data};
  TRY(in.Seek(offset));
  return in.Rest();
}

Result<std::vector<uint32_t>> ReadOffsets(ByteReader& in, size_t count) {
  return ReadArray<uint32_t>(TRY(in.Take(count * sizeof(uint32_t))));
}

Result<std::vector<uint32_t>> ReadList(Bytes list) {
  ByteReader in{list};
  return ReadOffsets(in, TRY(in.Read<uint32_t>()));
}

template <typename Record>
Result<std::vector<Record>> ReadRecords(Bytes blob, size_t list_offset) {
  const Bytes list = TRY(From(blob, list_offset));
  const std::vector<uint32_t> offsets = TRY(ReadList(list));
  std::vector<Record> records;
  records.reserve(offsets.size());
  for (const uint32_t offset : offsets) {
    // An entry with the offset 0 has no record.
    records.push_back(offset == 0 ? Record{} : TRY(ReadAt<Record>(list, offset)));
  }
  return records;
}

template <typename Record>
String NameField(const Record& record) {
  return Ucs2Field(AsBytes(record).subspan(sizeof(Guid), format::kNameLength * sizeof(char16_t)));
}

class SetupDataParser {
 public:
  explicit SetupDataParser(Bytes blob)
      : blob_(blob), control_budget_(blob.size() * kMaxControlSharing) {}

  Result<SetupData> Parse() {
    header_ = TRY(ReadAt<format::Header>(blob_));
    const auto global = TRY(ReadAt<format::Global>(blob_, header_.global_record));
    data_.model.setup_title = global.setup_title;
    data_.model.version_line = global.version_line;
    TRY(ReadVariables());
    TRY(ReadFormSets());
    TRY(ReadSpecialRecords());
    TRY(ReadPages());
    return std::move(data_);
  }

 private:
  Status ReadVariables() {
    for (const auto& variable : TRY(ReadRecords<format::Variable>(blob_, header_.variable_list))) {
      data_.model.variables.push_back({.guid = variable.guid,
                                       .name = NameField(variable),
                                       .attributes = variable.attributes,
                                       .key = variable.key,
                                       .kind = variable.kind,
                                       .name_string = variable.name_string,
                                       .size = variable.size});
    }
    return Status::Success;
  }

  Status ReadFormSets() {
    for (const auto& set : TRY(ReadRecords<format::FormSet>(blob_, header_.form_set_list))) {
      data_.model.form_sets.push_back({set.guid, set.form_class, set.subclass});
    }
    const size_t size = size_t{header_.special_list} - header_.package_lengths;
    for (const auto entry :
         ReadArray<format::PackageLength>(TRY(Slice(blob_, header_.package_lengths, size)))) {
      data_.package_lengths.push_back(uint32_t{entry.length});
    }
    return Status::Success;
  }

  Status ReadSpecialRecords() {
    for (const auto& special : TRY(ReadRecords<format::Special>(blob_, header_.special_list))) {
      data_.model.special_records.push_back(
          {special.guid, NameField(special), special.flags, special.kind});
    }
    return Status::Success;
  }

  Status ReadPages() {
    const auto offsets = TRY(ReadList(TRY(From(blob_, header_.page_list))));
    page_count_ = offsets.size();
    if (page_count_ == 0 || page_count_ >= kNoPage) return Status::InvalidParameter;
    data_.places.reserve(page_count_);
    control_area_ = TRY(From(blob_, header_.control_area));
    IfrPlace unused;
    data_.model.root_spacer = TRY(ReadControl(0, unused));
    for (const uint32_t offset : offsets) TRY(ReadPage(offset));
    return Status::Success;
  }

  Status ReadPage(size_t offset) {
    ByteReader in{TRY(From(blob_, offset))};
    const auto head = TRY(in.Read<format::Page>());
    if (head.id != data_.model.pages.size() || head.parent >= page_count_ ||
        head.form_set >= data_.model.form_sets.size()) {
      return Status::InvalidParameter;
    }
    PageRecord page{.form_set = head.form_set,
                    .form_id = head.form_id,
                    .title = head.title,
                    .id = head.id,
                    .parent = head.parent,
                    .flags = head.flags};
    std::vector<IfrPlace>& places = data_.places.emplace_back();
    const std::vector<uint32_t> controls = TRY(ReadOffsets(in, head.control_count));
    page.controls.reserve(controls.size());
    places.reserve(controls.size());
    for (const uint32_t control : controls) {
      page.controls.push_back(TRY(ReadControl(control, places.emplace_back())));
      page.controls.back().page = page.id;
    }
    data_.model.pages.push_back(std::move(page));
    return Status::Success;
  }

  Result<ControlRecord> ReadControl(size_t offset, IfrPlace& place) {
    using Head = format::Control;
    if (offset % format::kControlAlignment != 0) return Status::InvalidParameter;
    ByteReader in{TRY(From(control_area_, offset))};
    const auto head = TRY(in.Read<Head>());
    if (head.value_width != head.stored_width) return Status::InvalidParameter;
    if (head.destination >= page_count_ && head.destination != kNoPage) {
      return Status::InvalidParameter;
    }
    place = {head.opcode, head.condition};

    ControlRecord control{
        .variable = head.variable,
        .question_id = head.question_id,
        .type = head.type,
        .flags = ControlFlags{head.flags & ~(Head::kPasswordRuleMask | Head::kRefreshMask)},
        .password_rule = static_cast<PasswordRule>((head.flags & Head::kPasswordRuleMask) >>
                                                   Head::kPasswordRuleShift),
        .refresh_interval = static_cast<uint8_t>(head.flags >> Head::kRefreshShift),
        .destination = head.destination,
        .destination_question = head.destination_question,
        .prompt = head.prompt,
        .help = head.help,
        .device_path = head.device_path,
        .ordinal = head.ordinal,
        .second_key = head.second_key};
    // The format keeps both values of every question that has a default.
    control.manufacturing_default = ToVector(TRY(in.Take(head.value_width)));
    control.standard_default = ToVector(TRY(in.Take(head.value_width)));
    control.declares_manufacturing_default = control.declares_standard_default =
        head.value_width != 0;
    for (size_t i = 0; i < head.default_count; ++i) {
      const auto default_id = TRY(in.Read<uint16_t>());
      control.defaults.push_back({default_id, ToVector(TRY(in.Take(head.value_width)))});
    }

    if (in.Position() > control_budget_) return Status::InvalidParameter;
    control_budget_ -= in.Position();
    return control;
  }

  Bytes blob_;
  Bytes control_area_;
  size_t control_budget_;
  size_t page_count_ = 0;
  format::Header header_{};
  SetupData data_;
};

}  // namespace

Result<SetupData> ParseSetupData(Bytes blob) {
  auto data = SetupDataParser{blob}.Parse();
  if (!data) return Status::VolumeCorrupted;
  data->source = ToVector(blob);
  return data;
}

Result<SetupData> LoadSetupData(efi::Handle image) {
  const auto* loaded = HandleProtocol<efi::LoadedImageProtocol>(image);
  if (!loaded) return Status::Unsupported;
  auto* volume = HandleProtocol<efi::FirmwareVolume2Protocol>(loaded->device_handle);
  if (!volume) return Status::Unsupported;
  const DevicePath path = DevicePath::FromRaw(loaded->file_path);
  if (path.Empty()) return Status::NotFound;
  const Guid file = TRY(path.Nodes().back().As<efi::FirmwareFileNode>()).name;

  for (size_t instance = 0;; ++instance) {
    const PoolBuffer section =
        TRY(ReadFirmwareSection(*volume, file, efi::SectionType::FreeformSubtypeGuid, instance));
    ByteReader in{section.View()};
    if (in.Read<Guid>().value_or({}) == format::kSectionGuid) return ParseSetupData(in.Rest());
  }
}

void IndexSetupData(SetupData data) {
  pending_parse = {data.model.setup_title, data.model.version_line, !data.source.empty()};
  if (!pending_parse.pending) {
    Prebuilt() = std::move(data);
    Forms() = Prebuilt().model;
    return;
  }
  Forms() = std::move(data.model);
  Prebuilt() = SetupData{.places = std::move(data.places),
                         .package_lengths = std::move(data.package_lengths),
                         .source = std::move(data.source)};
}

const SetupData& PrebuiltModel() {
  SetupData& prebuilt = Prebuilt();
  if (std::exchange(pending_parse.pending, false)) {
    // The same bytes parsed before, so the parse cannot fail now.
    if (auto again = SetupDataParser{prebuilt.source}.Parse())
      prebuilt.model = std::move(again->model);
    prebuilt.model.setup_title = pending_parse.setup_title;
    prebuilt.model.version_line = pending_parse.version_line;
  }
  return prebuilt;
}

}  // namespace engine
