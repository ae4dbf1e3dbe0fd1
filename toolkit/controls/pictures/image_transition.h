#pragma once

#include "toolkit/controls/pictures/layered_image.h"

namespace toolkit {

// A picture that changes to the next with an animation. It reports Activate for a click.
//
//   picture.outgoing_view().SetImageById(kGuiImageSetGuid, old_id);
//   picture.SetImageId(new_id);
//   picture.Start();
class CImageTransition final : public CLayeredImage {
 public:
  enum class Effect : uint8_t {
    Slide,  // The new picture comes in from the right while the old one fades.
    Grow,   // The old one vanishes, and the new one widens from nothing.
  };

  explicit CImageTransition(CView& parent);

  CView& incoming_view() const { return base_view(); }
  CView& outgoing_view() const { return overlay_view(); }

  // It applies from the next Start.
  void SetEffect(Effect effect) { next_effect_ = effect; }
  // Shows the picture at once, unless the id is 0.
  void SetImageId(uint16_t id);
  // A transition that is still running jumps to its end first.
  void Start();
  bool IsRunning() const { return animation_.IsRunning(); }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &view(); }
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;

 private:
  void AnimationProgress(uint32_t id, double eased) override;
  void AnimationFinished(uint32_t id) override;
  void Finish();

  CAnimation animation_;
  Effect effect_ = Effect::Slide;
  Effect next_effect_ = Effect::Slide;
  // The incoming view at rest.
  int home_x_ = 0;
  int full_width_ = 0;
};

}  // namespace toolkit
