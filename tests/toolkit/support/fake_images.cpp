/*
 * Answers image requests from the map of files that a test fills, and keeps a list of the
 * requests.
 */
#include "tests/toolkit/support/fake_images.h"

namespace test {
namespace {

Status Serve(ImageResourceProtocol* protocol, const FakeImages::Request& request,
             const uint8_t** data, size_t* size) {
  FakeImages& images = *static_cast<FakeImages*>(protocol);
  // Recorded before the lookup, so requests for unknown ids are listed too.
  images.requests.push_back(request);
  const auto file = images.files.find(request.id);
  if (file == images.files.end()) return Status::NotFound;
  *data = file->second.data();
  *size = file->second.size();
  return Status::Success;
}

}  // namespace

ByteVector SolidBmp(int width, int height, gfx::Color color) {
  constexpr uint32_t kHeadersSize = 54;
  constexpr uint32_t kInfoHeaderSize = 40;
  // The plane count is in the low half and the bits per pixel in the high half.
  constexpr uint32_t kOnePlaneOf32Bits = 1 | 32 << 16;
  const uint32_t pixel_count = width * height;

  // The words begin at the file's third byte, after the "BM" mark, which is put in front at the
  // end.
  std::vector<uint32_t> words{kHeadersSize + 4 * pixel_count,
                              0,
                              kHeadersSize,
                              kInfoHeaderSize,
                              static_cast<uint32_t>(width),
                              static_cast<uint32_t>(height),
                              kOnePlaneOf32Bits};
  // 54 / 4 gives 13 words, or 52 bytes, and the mark makes up the 54. Header fields not given
  // above become zero.
  words.resize(kHeadersSize / 4);
  words.insert(words.end(), pixel_count, color);

  ByteVector file = ToVector(ElementBytes(words));
  file.insert(file.begin(), {'B', 'M'});
  return file;
}

FakeImages::FakeImages() : ImageResourceProtocol{} {
  // Leaves the frame empty, so a request for id 7 differs from one for its frame 0.
  GetImage = [](ImageResourceProtocol* self, const Guid*, uint16_t id, const uint8_t** data,
                size_t* size) { return Serve(self, {id}, data, size); };
  GetFrame = [](ImageResourceProtocol* self, const Guid*, uint16_t id, uint32_t, uint32_t frame,
                const uint8_t** data,
                size_t* size) { return Serve(self, {id, frame}, data, size); };
}

}  // namespace test
