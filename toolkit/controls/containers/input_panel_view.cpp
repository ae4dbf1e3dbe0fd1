/*
 * Frames the picture of the input panel with a border and a grip, and keeps the window in step
 * with the panel service. UpdatePanel fits the window around the panel's bounds, the size handlers
 * fit the image view inside it, and then either the given pixels or a fetched picture is shown.
 * Dragging works the other way: the release moves the window back onto the screen and sends the
 * picture's new origin to the service.
 */
#include "toolkit/controls/containers/input_panel_view.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/upcalls.h"

namespace toolkit {
namespace {

constexpr gfx::Color kFrameColor = 0xFFF08040;
constexpr gfx::Color kPaperColor = 0xFFEFEFEF;
// Beside and below the picture.
constexpr int kBorder = 2;
constexpr int kPanelHeightsPerBand = 5;
constexpr uint32_t kTopLeftAnchor = 0;

// A screen length of 0 leaves the position alone. The outer max wins when the window is longer
// than the screen: a length of 900 on 800 gives at most -100 from the min, and so 0.
int KeepWithin(int position, int length, int screen_length) {
  return screen_length == 0 ? position : std::max(std::min(position, screen_length - length), 0);
}

}  // namespace

InputPanelWindow* upcall::CreateInputPanelWindow(CView& parent) {
  return &Create<CInputPanelView>(parent);
}

CInputPanelView::CInputPanelView(CView& parent)
    : CControlBase(parent), image_(CView::Create(inner_view())) {
  view().SetBackgroundColor(kFrameColor);
  view().SetFocusable(true);
  image_.SetBackgroundColor(kPaperColor);
  image_.SetFocusable(true);
  image_.SetHitTestable(true);
  image_.SetPosition(kBorder, band_height_);
}

void CInputPanelView::UpdatePanel(bool fetch, Bytes pixels) {
  InputPanelProtocol* service = GetInputPanelService();
  // The fit comes before the fetch, because FetchImage derives its buffer size from the image
  // view's current size.
  if (service) FitAround(GetInputPanelBounds());
  if (service && fetch) {
    FetchImage(*service);
  } else {
    ShowImage(pixels);
  }
}

void CInputPanelView::PointerDown(const PointerEvent& event) {
  // A press on the picture has another target, so it does not make the window draggable.
  SetDraggable(event.target == &view());
  CControlBase::PointerDown(event);
  pressed_ = true;
}

void CInputPanelView::PointerUp(const PointerEvent& event) {
  CControlBase::PointerUp(event);
  pressed_ = false;
  SetDraggable(false);
  // Done before the origin is read, so that the service gets the picture's final place.
  KeepOnScreen();
  if (InputPanelProtocol* service = GetInputPanelService()) {
    // A service that cannot move keeps its panel where it was; the picture here still moved.
    (void)service->SetOrigin(service, kTopLeftAnchor, image_.GetScreenY(), image_.GetScreenX());
  }
}

void CInputPanelView::WidthChanged() {
  CControlBase::WidthChanged();
  image_.SetWidth(std::max(inner_view().GetWidth() - 2 * kBorder, 0));
}

void CInputPanelView::HeightChanged() {
  CControlBase::HeightChanged();
  image_.SetY(band_height_);
  image_.SetHeight(std::max(inner_view().GetHeight() - band_height_ - kBorder, 0));
}

void CInputPanelView::FitAround(const gfx::IntRect& panel) {
  // An empty panel keeps the last band height. A panel from y 300 to 500 gives a band of 40 and a
  // window from 260 to 502, before the content inset is applied.
  if (panel.height() != 0) band_height_ = panel.height() / kPanelHeightsPerBand;
  const gfx::IntRect window = gfx::IntRect{panel.left - kBorder, panel.top - band_height_,
                                           panel.right + kBorder, panel.bottom + kBorder}
                                  .Inset(-content_inset().x, -content_inset().y);
  CView& own = view();
  if (window == gfx::IntRect::FromXywh(own.GetX(), own.GetY(), own.GetWidth(), own.GetHeight())) {
    return;
  }
  own.SetPosition(window.left, window.top);
  own.SetSize(window.width(), window.height());
}

void CInputPanelView::FetchImage(InputPanelProtocol& service) {
  const size_t size = sizeof(gfx::Pixel) * image_.GetWidth() * image_.GetHeight();
  const PoolPtr<uint32_t> offered{static_cast<uint32_t*>(AllocatePoolData(size))};
  uint32_t* pixels = offered.get();
  // The service may fill the offered buffer or put another in its place. The first stays owned by
  // offered; replacement takes the second only if the pointer has changed, so one buffer never has
  // two owners.
  if (!pixels || Failed(service.GetImage(&service, &pixels)) || !pixels) return;
  const PoolPtr<uint32_t> replacement{pixels == offered.get() ? nullptr : pixels};
  ShowImage({reinterpret_cast<const uint8_t*>(pixels), size});
}

// The service draws as on a display, where a pixel's fourth byte means nothing.
void CInputPanelView::ShowImage(Bytes pixels) {
  auto opaque = ReadArray<gfx::Color>(pixels);
  for (gfx::Color& color : opaque) color = gfx::WithAlpha(color, gfx::kOpaque);
  image_.SetDrawImage(true);
  image_.SetImageFromPixels(ElementBytes(opaque), InputPanelProtocol::kGuid);
}

void CInputPanelView::KeepOnScreen() {
  CView& own = view();
  own.SetPosition(KeepWithin(own.GetX(), own.GetWidth(), GuiScreenWidth()),
                  KeepWithin(own.GetY(), own.GetHeight(), GuiScreenHeight()));
}

}  // namespace toolkit
