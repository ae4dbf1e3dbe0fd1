// Writes the fuzz targets' first inputs: small valid ones of each kind, built the way the tests
// build them, and the board's own SetupData and forms.
//
//   fuzz_seeds <folder>     makes <folder>/<target>/<seed> for every target
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/boot/boot_option_record.h"
#include "engine/boot/legacy_dev_order.h"
#include "frontend/tools/firmware_volume_reader.h"
#include "netupdate/client/dns_message.h"
#include "netupdate/client/pppoe_frame.h"
#include "platform/device_path.h"
#include "platform/efi/console.h"
#include "platform/efi/hii.h"
#include "platform/protocols/flash.h"
#include "tests/netupdate/message_builders.h"
#include "tests/support/ifr_builder.h"
#include "tests/support/nvar_builder.h"
#include "tests/support/paths.h"
#include "tests/support/setup_data_builder.h"
#include "tests/support/volume_builder.h"

namespace {

using test::Ifr;
using Op = ifr::Op;
using Type = ifr::ValueType;

// Builds starting inputs in memory and writes them to disk, one folder for each fuzz target. The
// functions return the inputs of one kind as byte vectors, AllSeeds labels them with a target and
// a file name, and main writes them out. Most are assembled by hand from the test builders; others
// are read from generated files, which must exist before this program runs. Several seeds repeat
// values that their target has built in, such as GUIDs or a query, and the two sides have to
// change together.
constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
// The nvar_store target looks its variables up under these same two GUIDs. If they differed, its
// lookups would miss the seeds' variables and their values would not be reached.
constexpr Guid kOtherGuid{"11111111-2222-3333-4444-555555555555"};

// The target is a plain pointer, so it must outlive the seed; AllSeeds passes string literals. It
// becomes the folder and the name becomes the file in it.
struct Seed {
  const char* target;
  std::string name;
  ByteVector bytes;
};

ByteVector Text(std::string_view text) { return test_net::Text(text); }

// Puts the parts end to end with no padding or separator, so a caller that needs alignment or
// filler must pass it as a part.
ByteVector Join(std::initializer_list<ByteVector> parts) {
  ByteVector joined;
  for (const ByteVector& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Form sets with every kind of question, and expressions in their conditions and defaults.
std::vector<ByteVector> FormSets() {
  // Scopes are closed by hand, so the counts given to End must follow what is open. End(2) closes
  // the checkbox and its SuppressIf; End(4) closes the default, the numeric, the GrayOutIf and the
  // form. Expressions are in postfix order: the numeric is grayed out when question 1 is greater
  // than 3, and its default is 7 * 6 = 42, inside its range of 1 to 500.
  const ByteVector questions =
      Ifr{}
          .FormSet(kGuid, 1, 2)
          .VarStore(1, kGuid, "Config", 16)
          .EfiVarStore(2, kOtherGuid, "Options", 16)
          .NameValueStore(3, kGuid)
          .Form(1, 3)
          .Subtitle(4)
          .Text(5, 6)
          .Ref(2, {.id = 9})
          .OneOf({.id = 1, .store = 1, .offset = 0, .prompt = 7})
          .Option(8, 0, 0x10)
          .Option(9, 1)
          .Default(0, 1)
          .End()
          .SuppressIf()
          .EqIdVal(1, 1)
          .Checkbox({.id = 2, .store = 1, .offset = 1})
          .Default(1, 1, Type::Boolean)
          .End(2)
          .GrayOutIf()
          .Add(Op::QuestionRef1, uint16_t{1})
          .Add(Op::Uint8, uint8_t{3})
          .Add(Op::GreaterThan)
          .Numeric({.id = 3, .store = 2, .offset = 2}, Type::Uint16, 1, 500, 1)
          .Open(Op::Default, uint16_t{0}, Type::Uint16)
          .Add(Op::Uint16, uint16_t{7})
          .Add(Op::Uint16, uint16_t{6})
          .Add(Op::Multiply)
          .End(4)
          .FormMap(2)
          .StringField({.id = 4, .store = 1, .offset = 4}, 0, 4)
          .Default(0, 1, Type::String)
          .End()
          .Password({.id = 5, .store = 1, .offset = 8}, 0, 4)
          .End()
          .OrderedList({.id = 6, .store = 1, .offset = 12}, 3)
          .Option(1, 1)
          .Option(2, 2)
          .Option(3, 3)
          .End()
          .Date({.id = 7, .store = 3, .offset = 10})
          .End()
          .Time({.id = 8}, ifr::TimeStorage::Clock)
          .End()
          .Action({.id = 10, .store = 1, .offset = 15}, 11)
          .End(3)
          .Package();
  // Postfix conditions that exercise more operators. The first shifts 1 left by 5 to get 32,
  // compares that with 32, joins the result with True and negates it, so it ends as false and
  // suppresses nothing. The last masks 3 with all ones, which leaves 3, and asks whether string 5
  // is at most that long.
  const ByteVector expressions = Ifr{}
                                     .FormSet(kGuid)
                                     .VarStore(1, kGuid, "Config", 16)
                                     .Form(1)
                                     .SuppressIf()
                                     .Add(Op::Uint8, uint8_t{1})
                                     .Add(Op::Uint32, uint32_t{5})
                                     .Add(Op::ShiftLeft)
                                     .Add(Op::Uint64, uint64_t{32})
                                     .Add(Op::Equal)
                                     .Add(Op::True)
                                     .Add(Op::And)
                                     .Add(Op::Not)
                                     .NoSubmitIf(12)
                                     .Add(Op::QuestionRef1, uint16_t{1})
                                     .Add(Op::Zero)
                                     .Add(Op::One)
                                     .Add(Op::Conditional)
                                     .End()
                                     .InconsistentIf(13)
                                     .Add(Op::StringRef1, uint16_t{5})
                                     .Add(Op::Length)
                                     .Add(Op::Uint8, uint8_t{3})
                                     .Add(Op::Ones)
                                     .Add(Op::BitwiseAnd)
                                     .Add(Op::LessEqual)
                                     .End()
                                     .Numeric({.id = 1, .store = 1, .offset = 0})
                                     .End(3)
                                     .Package();
  return {questions, expressions};
}

// The smaller forms packages of the board's own, which stand one after another.
std::vector<ByteVector> BoardFormSets() {
  // Larger packages are stepped over, not treated as the end of the list, so small ones behind
  // them are still found.
  constexpr size_t kSeedLimit = 10000;
  const ByteVector list = test::ReadFile(test::GeneratedPath("board/forms.bin"));
  std::vector<ByteVector> found;
  for (size_t at = 0; at + sizeof(efi::HiiPackageHeader) <= list.size();) {
    efi::HiiPackageHeader header;
    // Copied out because a package may start at an address that does not suit the header's
    // alignment.
    std::memcpy(&header, &list[at], sizeof header);
    const size_t length = header.Length();
    // A length below the header's size could keep the loop from moving on, zero being the plainest
    // case, and one past the end would read outside the list. Either ends the walk, and the
    // packages found so far are kept.
    if (length < sizeof header || at + length > list.size()) break;
    if (header.Type() == efi::HiiPackageType::Forms && length <= kSeedLimit)
      found.emplace_back(list.begin() + at, list.begin() + at + length);
    at += length;
  }
  return found;
}

// Writes the attributes, the path's length, the description with its terminator, the path and then
// the optional data. The optional data has no length of its own: it is whatever follows the path,
// so the path's length must be exact. That length is cast to 16 bits, so the path has to stay
// under 65536 bytes.
ByteVector LoadOption(StringView description, const DevicePath& path, Bytes optional_data = {}) {
  return ByteWriter{}
      .Write(engine::BootOptionRecord::kActive)
      .Write(static_cast<uint16_t>(path.View().size()))
      .WriteUcs2String(description)
      .WriteBytes(path.View())
      .WriteBytes(optional_data)
      .Take();
}

std::vector<ByteVector> LoadOptions() {
  // The shared root of the disk and USB paths. Both append to a copy of it, so neither picks up
  // the other's nodes.
  const DevicePath pci = DevicePath{}.Append(efi::AcpiNode{efi::AcpiNode::kPciRoot, 0});
  const DevicePath disk = DevicePath{pci}
                              .Append(efi::PciNode{0, 0x1F})
                              .Append(efi::SataNode{2, 0xFFFF, 0})
                              .Append(efi::HardDriveNode{1, 2048, 4096, {}, 2, 2})
                              .AppendFile(u"\\EFI\\BOOT\\BOOTX64.EFI");
  const DevicePath usb = DevicePath{pci}
                             .Append(efi::PciNode{0, 0x14})
                             .Append(efi::UsbNode{3, 0})
                             .Append(efi::UsbClassNode{0x1234, 0x5678, 8, 6, 0x50});
  const DevicePath legacy = DevicePath{}.Append(efi::BbsNode{2, 0});
  // A Key#### for F8 with Alt: its data (one key, Alt), the CRC, the option and the key.
  const ByteVector key = ByteWriter{}
                             .Write(uint32_t{1 << 30 | 1 << 10})
                             .Write(uint32_t{0x12345678})
                             .Write(uint16_t{1})
                             .Write(efi::InputKey{efi::ScanCode::F8, 0})
                             .Take();
  // The key value sits among the load options because the target hands every input to both
  // parsers, the one for keys and the one for options. The USB option carries three bytes of
  // optional data, so one seed has something behind its path.
  return {LoadOption(u"Disk", disk), LoadOption(u"USB", usb, ByteVector{1, 2, 3}),
          LoadOption(u"Legacy", legacy), key};
}

std::vector<ByteVector> LegacyDevOrders() {
  ByteVector two;
  // Types 2, 3 and 5 are the BBS numbers for hard disks, CD-ROMs and USB devices, the same three
  // types that the target gives its fake BIOS.
  engine::AppendLegacyGroup(two, {0, 2, {0, 1, 0xFF02}});
  engine::AppendLegacyGroup(two, {0, 3, {3}});
  ByteVector three = two;
  engine::AppendLegacyGroup(three, {0, 5, {4, 5}});
  return {two, three};
}

std::vector<ByteVector> SetupDatas() {
  test::SetupDataBuilder builder;
  builder.form_sets.push_back({{kOtherGuid, 1, 2}, 300});
  builder.variables.push_back({.guid = kOtherGuid, .name = u"Config", .key = 0xF017, .size = 9});
  const test::SetupDataBuilder::Control link{
      {.type = engine::ControlType::Link, .destination = 1, .opcode = 50}};
  builder.pages.push_back({.form_set = 1, .form_id = 7, .controls = {link}});
  // A small built file beside the full generated one, so that mutation can start from a short
  // input as well as a real one.
  return {builder.Build(), test::ReadFile(test::GeneratedPath("setup_data.bin"))};
}

std::vector<ByteVector> NvarStores() {
  using namespace test::nvar;
  // In the second store the link of a record equals its own length and so leads to the record
  // right behind it: 10 bytes of header, 16 of GUID, 2 of name and 1 of value make 29, and 10 plus
  // 1 make 11. A value of another length needs another link. In the third store the record names
  // its GUID by index 1, counted back from the end of the store, which is kGuid; the 0xFF bytes
  // are free space in between.
  return {
      Join({Variable("A", kGuid, {9}), Variable("Setup", kGuid, ByteVector(8, 1))}),
      Join({Variable("A", kGuid, {1}, 29), Record(kDataOnly, ByteVector{2}, 11),
            Record(kValid | kDataOnly, ByteVector{3, 4})}),
      Join({Record(kValid, ByteVector{1, 'A', 0, 0, 0, 5, 6}), ByteVector(9, 0xFF),
            ToVector(AsBytes(kGuid)), ToVector(AsBytes(kOtherGuid))}),
  };
}

std::vector<ByteVector> ConfigStrings() {
  // The first three bytes: an offset, a width, and the choice of one byte a character.
  const auto text = [](std::string_view config) { return Join({{0, 2, 0}, Text(config)}); };
  // The strings answer what the target will ask after reading offset 0 and width 2: a block at
  // that place, and a value called Name whose 0203 is two bytes. The GUID digits are kGuid's bytes
  // as they lie in memory, so EC87D643 is written 43d687ec. The path 7fff0400 is a bare end node,
  // four bytes long.
  return {
      text("OFFSET=0&WIDTH=2&VALUE=1234&OFFSET=4&WIDTH=1&VALUE=ff"),
      text("GUID=43d687eca4ebb54ba1e53f3e36b20da9&NAME=004100&PATH=7fff0400&OFFSET=0&WIDTH=2&"
           "VALUE=0102"),
      text("GUID=43d687eca4ebb54ba1e53f3e36b20da9&NAME=004100&PATH=7fff0400&Name=0203"),
  };
}

std::vector<ByteVector> DnsAnswers() {
  // The ID and the name must match the query that the dns target builds, or its check would turn
  // these answers down early. The second answer puts a CNAME record before the address, so the
  // reader has to step over one record to reach it.
  const auto query = BuildDnsQuery(0x4242, "a.update.test");
  const ByteVector cname = test_net::DnsRecord(5, 1, ByteVector(3, 'c'));
  const ByteVector a = test_net::DnsRecord(1, 1, ByteVector{192, 0, 2, 9});
  return {test_net::DnsAnswer(query->bytes, a, 1),
          test_net::DnsAnswer(query->bytes, Join({cname, a}), 2)};
}

std::vector<ByteVector> PppoeFrames() {
  const MacBytes peer{2, 0, 0, 0, 0, 1};
  // A seed whose tags do not fit would seed nothing: stop at once.
  const auto add = [](PppoeFrameBuilder& frame, PppoeTag tag, Bytes value) {
    if (Failed(frame.PPPOE_Add_Tag(tag, value))) std::abort();
  };
  // Carries both tags that the pppoe target copies into its reply, the service name and the
  // cookie.
  PppoeFrameBuilder offer{kBroadcastMac, peer, EtherType::Discovery, PppoeCode::Pado, 0};
  add(offer, PppoeTag::ServiceName, ElementBytes(std::string_view{"BIOS"}));
  add(offer, PppoeTag::AcName, ElementBytes(std::string_view{"ac"}));
  add(offer, PppoeTag::HostUniq, ByteVector{1, 0, 0, 0});
  add(offer, PppoeTag::AcCookie, ByteVector{9, 9, 9, 9, 9, 9});
  PppoeFrameBuilder error{kBroadcastMac, peer, EtherType::Discovery, PppoeCode::Pads, 0x1234};
  add(error, PppoeTag::ServiceNameError, ElementBytes(std::string_view{"no"}));
  return {offer.Take(), error.Take()};
}

// A packet is the protocol number, a code, an identifier and a 16-bit length, high byte first,
// then the data. The length counts from the code, so it is two less than the bytes listed: the
// first packet has 20 bytes and says 18. Each option's second byte counts the whole option, its
// type and length included. Adding or dropping an option means correcting the packet's length as
// well.
std::vector<ByteVector> PppPackets() {
  return {
      // LCP Configure-Request: MRU, authentication by PAP, a magic number.
      {0xC0, 0x21, 1, 1, 0, 18, 1, 4, 5, 0xC8, 3, 4, 0xC0, 0x23, 5, 6, 1, 2, 3, 4},
      // LCP Configure-Request with CHAP MD5, ACCM, PFC and ACFC.
      {0xC0, 0x21, 1, 2, 0, 19, 3, 5, 0xC2, 0x23, 5, 2, 6, 0, 0, 0, 0, 7, 2, 8, 2},
      // IPCP Configure-Nak: an address and both DNS servers.
      {0x80, 0x21, 3, 3, 0, 22, 3, 6, 10, 0, 0, 2, 129, 6, 10, 0, 0, 1, 131, 6, 10, 0, 0, 3},
      // A CHAP challenge with a 4-byte value and a name.
      {0xC2, 0x23, 1, 4, 0, 10, 4, 1, 2, 3, 4, 'p'},
  };
}

// Small images with the flash driver in every packing the reader opens. The one compressed by LZMA
// is the driver's file of a generated update image, in a volume of its own.
std::vector<ByteVector> FirmwareVolumes() {
  using efi::FileType;
  using efi::SectionType;
  using namespace test::volume;
  const ByteVector pe32 = Section(SectionType::Pe32, Text("driver"));
  const ByteVector driver = File(kFlashDriverFileGuid, FileType::Driver, {pe32});
  // The data offset of 24 is counted from the start of the section: 4 bytes of section header, 16
  // of GUID, 2 for the offset and 2 for the attributes. The target's pass-through decoder cuts off
  // the same 24 bytes and is left with the Pe32 section.
  const ByteVector guided_data =
      Join({ByteWriter{}.Write(kOtherGuid).Write(uint16_t{24}).Write(uint16_t{1}).Take(), pe32});
  // Type 1 announces standard compression, but the bytes behind it are the plain section, which
  // suits a decoder that returns its input unchanged.
  const ByteVector packed =
      Join({ByteWriter{}.Write(uint32_t(pe32.size())).Write(uint8_t{1}).Take(), pe32});
  const ByteVector volume = Volume({driver});
  // From a driver in the open to one that is harder to reach: behind another file, inside a nested
  // volume, and last in a large file whose Pe32 lies within encapsulated sections.
  std::vector<ByteVector> images = {
      volume,
      Volume({File(kOtherGuid, FileType::Raw, {Text("raw")}), driver}, kHeaderSize),
      Volume({File(kOtherGuid, FileType::VolumeImage,
                   {StoredSection(Section(SectionType::VolumeImage, volume))})}),
      Volume({File(kFlashDriverFileGuid, FileType::Driver,
                   {Section(SectionType::GuidDefined, guided_data),
                    Section(SectionType::Compression, packed)},
                   /*large=*/true)}),
  };
  // The fields written below add up to 16 + 4 + 4 + 4 + 2 + 2 = 32 bytes, and the volume follows
  // at once. The header type must have that same size, because it is what the header and the total
  // report.
  constexpr uint16_t kCapsuleHeaderSize = sizeof(FirmwareCapsuleHeader);
  images.push_back(ByteWriter{}
                       .Write(kFirmwareCapsuleHeaderGuid)
                       .Write(uint32_t{kCapsuleHeaderSize})
                       .Write(uint32_t{0})
                       .Write(uint32_t(kCapsuleHeaderSize + volume.size()))
                       .Write(kCapsuleHeaderSize)
                       .Write(uint16_t{0})
                       .WriteBytes(volume)
                       .Take());

  const ByteVector generated = test::ReadFile(test::GeneratedPath("update_images/lzma_plain.cap"));
  frontend::FirmwareVolumeReader reader;
  // The reader has no decoders, so the file is taken as it stands, still packed. What it returns
  // is a view into the generated image, hence the copy. If the driver is not found, this seed is
  // left out without an error.
  if (const auto file = reader.FindFfsFile(generated, kFlashDriverFileGuid))
    images.push_back(Volume({ToVector(file->whole)}));
  return images;
}

// Gathers the seeds in a fixed order, and names come from positions, so the same inputs get the
// same file names on the next run. The target names here decide the folder names.
std::vector<Seed> AllSeeds() {
  std::vector<Seed> seeds;
  const auto add = [&seeds](const char* target, const std::vector<ByteVector>& inputs) {
    for (size_t i = 0; i < inputs.size(); ++i)
      seeds.push_back({target, "seed-" + std::to_string(i), inputs[i]});
  };
  add("form_set", FormSets());
  // The number is the count of seeds so far, which is 2 after the two built form sets, so the
  // first of these is board-2. The packages are moved out of a temporary list that nothing else
  // uses.
  for (ByteVector& package : BoardFormSets())
    seeds.push_back({"form_set", "board-" + std::to_string(seeds.size()), std::move(package)});
  add("setup_data", SetupDatas());
  add("nvar_store", NvarStores());
  add("config_string", ConfigStrings());
  add("load_option", LoadOptions());
  add("legacy_dev_order", LegacyDevOrders());
  add("firmware_volume", FirmwareVolumes());
  add("zip", {test_net::ZipFile("A.CAP", ByteVector(300, 0x5A)), test_net::ZipFile("", {})});
  // The second response has a few body bytes behind the blank line, so the end of the head is not
  // the end of the input.
  add("http", {Text("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nX: y\r\n\r\n"),
               Text("HTTP/1.0 404 Not Found\r\nTransfer-Encoding: chunked\r\n"
                    "Content-Encoding: gzip\r\n\r\nbody")});
  add("update_index",
      {Text("<version> 4012\r\n<release-date>\t15/03/2017\r\n<path>/pub/x/y/IMAGE.ZIP\r\n"),
       Text("<version> 4012\r\n<release-date> 1/2/2020\r\n<path>/a/B.ZIP\r\n<version> 4100\r\n"
            "<release-date> 31/12/2021\r\n<path>/c/d/E.ZIP\r\n")});
  add("dns", DnsAnswers());
  add("pppoe", PppoeFrames());
  add("ppp", PppPackets());
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // mkdir makes one level, so the parent of the folder must exist. Its result is not looked at,
  // which lets a folder from an earlier run be used again.
  mkdir(folder.c_str(), 0777);
  for (const Seed& seed : AllSeeds()) {
    const std::string target = folder + "/" + seed.target;
    // Repeated for each seed; after the first one of a target the folder is already there and the
    // call changes nothing.
    mkdir(target.c_str(), 0777);
    test::WriteFile(target + "/" + seed.name, seed.bytes);
  }
  return 0;
}
