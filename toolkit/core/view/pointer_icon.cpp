#include "toolkit/core/view/pointer_icon.h"

#include "platform/protocols/image_resource.h"

namespace toolkit {
namespace {

constexpr int kIconSize = 32;

}  // namespace

CPointerIcon::CPointerIcon(CView& parent) : CViewDelegate(parent) {
  view().SetSize(kIconSize, kIconSize);
  view().SetDrawImage(true);
  LoadShape();
}

void CPointerIcon::SetShape(PointerShape shape) {
  if (std::exchange(shape_, shape) != shape) LoadShape();
}

void CPointerIcon::LoadShape() {
  view().SetImageById(kGuiImageSetGuid, std::to_underlying(shape_));
}

}  // namespace toolkit
