// Writes SetupData with complete pages, which the board's own model does without.
#pragma once

#include <vector>

#include "engine/forms/setup_data_format.h"
#include "platform/byte_writer.h"

namespace test {

class SetupDataBuilder {
 public:
  struct Control {
    engine::setup_data::Control head{.destination = engine::kNoPage};
    ByteVector values;  // what follows the head
  };

  struct Page {
    uint16_t form_set = 0;
    ifr::FormId form_id = 0;
    engine::PageIndex parent = 0;
    std::vector<Control> controls;
  };

  struct FormSet {
    engine::setup_data::FormSet record{};
    size_t package_length = 0;
  };

  std::vector<Page> pages{1};
  std::vector<FormSet> form_sets{1};
  std::vector<engine::setup_data::Variable> variables{1};
  std::vector<engine::setup_data::Special> specials;

  ByteVector Build() const {
    namespace format = engine::setup_data;
    ByteWriter out;
    out.Fill(sizeof(format::Header));
    const auto here = [&out] { return static_cast<uint32_t>(out.Size()); };

    format::Header header{.global_record = here()};
    out.Write(format::Global{});
    ByteWriter control_area;
    control_area.Write(Control{}.head);
    header.page_list = here();
    WriteList(out, PackPages(control_area), here());
    header.control_area = here();
    out.WriteBytes(control_area.View());
    header.variable_list = here();
    WriteList(out, Pack(variables, [](const auto& record) { return record; }));
    header.package_lengths = here();
    for (const FormSet& set : std::span{form_sets}.subspan(1)) {
      out.Write(format::PackageLength{static_cast<uint32_t>(set.package_length), 0});
    }
    header.special_list = here();
    WriteList(out, Pack(specials, [](const auto& record) { return record; }));
    header.form_set_list = here();
    WriteList(out, Pack(form_sets, [](const FormSet& set) { return set.record; }));

    ByteVector blob = out.Take();
    (void)WriteAt(blob, 0, header);  // The blob begins with room for it.
    return blob;
  }

 private:
  static std::vector<ByteVector> Pack(const auto& entries, auto record_of) {
    std::vector<ByteVector> records;
    for (const auto& entry : entries) records.push_back(ToVector(AsBytes(record_of(entry))));
    return records;
  }

  static void WriteList(ByteWriter& out, const std::vector<ByteVector>& records, size_t base = 0) {
    out.Write(static_cast<uint32_t>(records.size()));
    size_t offset = base + sizeof(uint32_t) * (1 + records.size());
    for (const ByteVector& record : records) {
      out.Write(static_cast<uint32_t>(std::exchange(offset, offset + record.size())));
    }
    for (const ByteVector& record : records) out.WriteBytes(record);
  }

  std::vector<ByteVector> PackPages(ByteWriter& control_area) const {
    std::vector<ByteVector> records;
    for (const Page& page : pages) {
      ByteWriter out;
      out.Write(
          engine::setup_data::Page{.form_set = page.form_set,
                                   .form_id = page.form_id,
                                   .id = static_cast<engine::PageIndex>(records.size()),
                                   .parent = page.parent,
                                   .control_count = static_cast<uint32_t>(page.controls.size())});
      for (const Control& control : page.controls) {
        out.Write(static_cast<uint32_t>(control_area.Size()));
        control_area.Write(control.head).WriteBytes(control.values);
        control_area.Fill(AlignUp(control_area.Size(), engine::setup_data::kControlAlignment) -
                          control_area.Size());
      }
      records.push_back(out.Take());
    }
    return records;
  }
};

}  // namespace test
