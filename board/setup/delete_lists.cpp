#include "board/setup/delete_lists.h"

#include <algorithm>

#include "board/setup/form_ids.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/efi/ifr.h"

namespace board {

const std::array<DeleteList, 2> kDeleteLists{{
    {QuestionId::DeleteBootOption, kBootOptions, TextId::BootOptionNames},
    {QuestionId::DeleteDriverOption, kDriverOptions, TextId::DriverOptionNames},
}};

namespace {

// As many texts as board.forms sets aside for each list.
constexpr uint16_t kMaxChoices = 32;

Status WriteChoices(ByteWriter& out, const DeleteList& list) {
  std::vector<LoadOption> options = list.options.List();
  std::erase_if(options, [](const LoadOption& option) { return option.IsHidden(); });
  if (options.size() > kMaxChoices) options.resize(kMaxChoices);

  uint16_t text = std::to_underlying(list.names);
  for (const LoadOption& option : options) {
    TRY(SetFormText(TextId{text}, option.description));
    const ifr::Header header{ifr::Op::OneOfOption, sizeof(ifr::OneOfOption) + sizeof option.number};
    out.Write(ifr::OneOfOption{header, StringId{text++}, 0, ifr::ValueType::Uint16})
        .Write(option.number);
  }
  return Status::Success;
}

}  // namespace

Result<ByteVector> FillDeleteLists(Bytes forms_package) {
  ByteReader in{forms_package};
  ByteWriter out;
  out.Write(TRY(in.Read<efi::HiiPackageHeader>()));

  auto open_list = kDeleteLists.end();
  while (!in.AtEnd()) {
    const auto header = TRY(in.Peek<ifr::Header>());
    const size_t length = header.length_and_scope & ifr::Header::kLengthMask;
    if (length < sizeof header) return Status::InvalidParameter;
    const Bytes opcode = TRY(in.Take(length));

    if (header.code == ifr::Op::OneOf) {
      const QuestionId question{TRY(ReadAt<ifr::Question>(opcode)).id};
      open_list = std::ranges::find(kDeleteLists, question, &DeleteList::question);
    } else if (header.code == ifr::Op::End && open_list != kDeleteLists.end()) {
      TRY(WriteChoices(out, *std::exchange(open_list, kDeleteLists.end())));
    }
    out.WriteBytes(opcode);
  }

  ByteVector package = out.Take();
  // The package begins with the header that it was read with, so this fits.
  (void)WriteAt(package, 0,
                efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, package.size()));
  return package;
}

}  // namespace board
