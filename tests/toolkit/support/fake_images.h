// An image resource protocol that serves the pictures a test gives it.
#pragma once

#include <map>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/protocols/image_resource.h"

namespace test {

// A BMP file of one opaque colour.
ByteVector SolidBmp(int width, int height, gfx::Color color);

struct FakeImages : ImageResourceProtocol {
  struct Request {
    uint16_t id;
    std::optional<uint32_t> frame;

    bool operator==(const Request&) const = default;
  };

  FakeImages();

  void AddSolid(uint16_t id, int width, int height, gfx::Color color) {
    files[id] = SolidBmp(width, height, color);
  }

  std::map<uint16_t, ByteVector> files;
  std::vector<Request> requests;
};

}  // namespace test
