#include "engine/forms/root_page.h"

#include "platform/byte_writer.h"

namespace engine {
namespace {

// The link behind this many others gets a second spacer.
constexpr size_t kLinksInFirstGroup = 7;

}  // namespace

void AddRootLink(FormsModel& model, efi::HiiHandle handle, PageIndex destination,
                 const IfrBuffer& opcode) {
  auto& controls = model.pages[kRootPage].controls;
  const size_t spacers = model.root_link_count++ == kLinksInFirstGroup ? 2 : 1;
  controls.insert(controls.end(), spacers, model.root_spacer);
  controls.push_back({.hii_handle = handle,
                      .type = ControlType::Link,
                      .flags = ControlFlags::Built,
                      .destination = destination,
                      .opcode = Opcode{opcode.bytes()},
                      .ifr = opcode});
}

void LinkFormSetOnRoot(FormsModel& model, efi::HiiHandle handle, PageIndex first_page) {
  for (ControlRecord& link : model.pages[kRootPage].controls) {
    if (link.type == ControlType::Link && link.hii_handle == handle && !link.opcode) {
      link.destination = first_page;
      return;
    }
  }
  AddRootLink(model, handle, first_page);
}

IfrBuffer MakeLinkOpcode(StringId prompt, StringId help) {
  constexpr uint8_t kLength = offsetof(ifr::Ref, question_id);
  const ifr::Question question{.header = {ifr::Op::Ref, kLength}, .prompt = prompt, .help = help};
  return IfrBuffer{ByteWriter{}.Write(question).Write(ifr::FormId{0}).Take()};
}

}  // namespace engine
